#include "core/browser/BrowserInput.h"

#include <QRegularExpression>
#include <QUrl>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace BrowserInput {

double zoomStep(double current, int direction)
{
    static constexpr std::array<double, 17> steps{0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                                  1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};
    constexpr double slack = 0.001;
    if (direction > 0) {
        for (double step : steps) {
            if (step > current + slack)
                return step;
        }
        return steps.back();
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (*it < current - slack)
            return *it;
    }
    return steps.front();
}

QString typedAddress(const QString &typed)
{
    // "scheme:" at the start (not "localhost:8080", whose part after the colon is a port).
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(/|$))"_s);
    if (typed.trimmed().isEmpty() || scheme.match(typed).hasMatch())
        return typed;
    const QUrl completed = QUrl::fromUserInput(typed.trimmed());
    return completed.isValid() ? QString::fromLatin1(completed.toEncoded()) : typed;
}

} // namespace BrowserInput
