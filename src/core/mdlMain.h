#pragma once

#include "core/QuorbisError.h"

#include <QString>

#include <functional>
#include <utility>
#include <new>
#include <exception>


namespace mdlMain {

// Message box button and icon flags, as the message seam takes them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
// Answers of the message seam.
enum MsgBoxResult : int { vbOK = 1, vbYes = 6, vbNo = 7 };

using MessageHandler = std::function<int(const QString &prompt, int style, const QString &title)>;

// Shows a modal message through the installed handler and returns the answer.
// Without a handler (a core test that does not care) it answers OK / Yes.
int MsgBox(const QString &prompt, int style, const QString &title);
// Installs the handler; returns the previous one so a test can restore it.
MessageHandler setMessageHandler(MessageHandler handler);

// The text of the error dialog: three lines, CR LF between them.
QString Error_Message(const QString &moduleName, const QString &handlerName, const QuorbisError &error);
// Shows the error dialog (title "ｴﾗｰ ﾀﾞｲｱﾛｸﾞ", OK only, no icon).
void Error_Report(const QString &moduleName, const QString &handlerName, const QuorbisError &error);

// Turns whatever is in flight into the project's error type.
QuorbisError currentError(std::exception_ptr error);

// Runs the body of a guarded procedure: any failure ends the body and is
// reported under the module and handler names; the caller carries on.
// Returns false when the body failed.
template<typename Body>
bool Guarded(const QString &moduleName, const QString &handlerName, Body &&body) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        Error_Report(moduleName, handlerName, currentError(std::current_exception()));
        return false;
    }
}

// Runs one statement of a procedure that skips failing statements.
template<typename Statement>
void IgnoringErrors(Statement &&statement) noexcept
{
    try {
        statement();
    } catch (...) {
    }
}

} // namespace mdlMain
