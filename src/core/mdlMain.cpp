#include "core/mdlMain.h"

using namespace Qt::Literals::StringLiterals;

namespace mdlMain {

namespace {
MessageHandler &handlerSlot()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

int MsgBox(const QString &prompt, int style, const QString &title)
{
    if (const auto &handler = handlerSlot())
        return handler(prompt, style, title);
    return (style & 0xF) == vbYesNo ? vbYes : vbOK;
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}

QString Error_Message(const QString &moduleName, const QString &handlerName, const QuorbisError &error)
{
    return u"ﾓｼﾞｭｰﾙ : "_s + moduleName + u"\r\n"_s
        + u"ﾊﾝﾄﾞﾗ  : "_s + handlerName + u"\r\n"_s
        + u"ｴﾗｰ No : "_s + QString::number(error.number) + u' ' + error.description;
}

void Error_Report(const QString &moduleName, const QString &handlerName, const QuorbisError &error)
{
    MsgBox(Error_Message(moduleName, handlerName, error), vbOKOnly, u"ｴﾗｰ ﾀﾞｲｱﾛｸﾞ"_s);
}

QuorbisError currentError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QuorbisError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return {QuorbisErrorNumber::OutOfMemory, u"メモリが不足しています。"_s};
    } catch (const std::exception &e) {
        return {QuorbisErrorNumber::Internal, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {QuorbisErrorNumber::Internal, u"内部エラーです。"_s};
    }
}

} // namespace mdlMain
