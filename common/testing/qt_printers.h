// How GoogleTest shows a QString in failure messages: as the text in quotes,
// rather than as the bytes of the object; lists of them then show as lists
// of texts. Include it wherever a test compares QStrings.
#pragma once

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE
