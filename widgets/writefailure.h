#pragma once
// What the message boxes of the window and the macro editor say when a file could not be
// written, in the window's language.

#include <QString>

// "The file could not be written.", naming what lies at a lock's name when that refused it.
QString WriteFailureText();
