#include "applogging.h"
#include "configuredfont.h"
#include "firststart.h"
#include "iniedit.h"
#include "instanceguard.h"
#include "kestmessagebox.h"
#include "leftovers.h"
#include "quitsignals.h"
#include "settings.h"
#include "varnelwidget.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <csignal>

namespace {

// The high-DPI attributes are set once the application object exists, where Qt
// only warns that they come too late; a second copy must print nothing, so the
// warning is kept out of the log for these three calls.
void silentHandler(QtMsgType, const QMessageLogContext &, const QString &) {}

void setHighDpiAttributes()
{
    const QtMessageHandler previous = qInstallMessageHandler(silentHandler);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    qInstallMessageHandler(previous);
}

void tellCannotStart(const QString &productName, const QString &why)
{
    qCritical("Cannot start: %s", qPrintable(why));
    KestMessageBox box(2, productName, QObject::tr("Warning"), QObject::tr("The program cannot start: %1").arg(why),
                       nullptr, false, Qt::FramelessWindowHint);
    box.exec();
}

QString readProductName()
{
    QSettings description(AppDir() + "/DefaultProfile.bin", QSettings::IniFormat);
    return description.value("PROFILE/ProductName").toString();
}

} // namespace

int main(int argc, char *argv[])
{
    // Under a file-size limit (ulimit -f) a write past it fails with EFBIG, which the store
    // reports, instead of ending the program: every read of Config.ini writes a copy of it.
    std::signal(SIGXFSZ, SIG_IGN);
    InstallMessageHandler();
    QApplication app(argc, argv);
    setHighDpiAttributes();
    SubstituteMissingFonts();
    // Names the data folder of an installed copy, whatever the executable is called.
    QCoreApplication::setApplicationName(kProgramName);

    const QString productName = readProductName();
    // Held until the process ends; the kernel releases it even after a crash.
    InstanceGuard guard(productName + " Wireless Quellan Mutex1");
    if (!guard.acquired()) {
        // Another copy runs: it is the one the user sees. Any other reason is the user's to know.
        if (!guard.failure().isEmpty())
            tellCannotStart(productName, guard.failure());
        QCoreApplication::exit(1);
        return 1;
    }
    // Only the copy that holds the guard sets up the first start's folder. Without the sample
    // settings the window would make a Configs/ of its own that later starts take as set up.
    QString why;
    if (!SetUpDataFolder(&why)) {
        tellCannotStart(productName, why);
        return 1;
    }
    // No other copy for this product runs now to own what lies in our folders.
    RemoveStoreLeftovers();
    // As an editor may have saved them ("UTF-8 with BOM"): without the mark, every reader
    // decodes their text alike.
    DropByteOrderMark(ConfigIniPath());
    DropByteOrderMark(LangConfigIniPath());

    VarnelWidget window;
    if (window.m_iConnectedCount != 0) {
        window.setWindowOpacity(1.0);
        window.show();
    }
    // From the application directory, not the working directory.
    window.setWindowIcon(QIcon(AppDir() + "/skin/icon.ico"));
    window.setWindowTitle(productName);
    // SIGTERM and SIGINT leave through the same teardown as "&Quit", with code 0.
    InstallQuitSignalHandlers(&window, [&window] { window.quitProgram(); });
    return app.exec();
}
