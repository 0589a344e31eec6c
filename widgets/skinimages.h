#pragma once
// Skin images, decoded once per run. The large ones can be decoded ahead of use on worker threads
// while the window is being built: decoding them when asked would hold the start-up up.

#include <QPixmap>
#include <QString>

// Starts decoding the pictures on worker threads, in the order given; SkinPixmap takes them from
// there. Call on the GUI thread.
void PreloadSkinImages(const QStringList &paths);

// What QPixmap(path, nullptr, flags) gives, decoded once per run and file version (GUI thread
// only); the null pixmap where no file is (QPixmap would try the name with image suffixes added).
QPixmap SkinPixmap(const QString &path, Qt::ImageConversionFlags flags = Qt::AutoColor);

// source stretched to size; a missing image stays missing (scaling it would only print Qt's
// warning, and that at every restyle).
QPixmap StretchedSkinPixmap(const QPixmap &source, const QSize &size);
