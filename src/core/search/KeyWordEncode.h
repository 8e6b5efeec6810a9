#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Unicode to code page 932. A character it cannot hold becomes its base
// letter when it is a Latin letter with a diacritic (é → e), otherwise "?".
QByteArray ToCodePage932(const QString &text);
// The characters of `text` that code page 932 cannot hold, each once, in the
// order they appear; a letter with its marks or an emoji sequence is one.
QStringList CharactersOutsideCodePage932(const QString &text);

// One keyword form: the text converted through the companion library with
// `option` ("s" Shift_JIS, "j" JIS, "e" EUC-JP), every byte written as "%XX"
// (upper-case hex). Empty for an empty text.
QString KeyWord_Encode(QString text, const QString &option);
