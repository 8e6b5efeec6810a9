#include "gui/common/OwnToolTips.h"

#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace {
class NoInheritedToolTip : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !static_cast<QWidget *>(watched)->toolTip().isEmpty())
            return false;
        QToolTip::hideText();
        return true;
    }
};
} // namespace

void ShowOnlyOwnToolTips(QWidget *form)
{
    auto *filter = new NoInheritedToolTip(form);
    // The form's named controls; Qt's inner parts (a list's viewport) pass the
    // event on to the control they belong to.
    const auto controls = form->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith(u"qt_"))
            control->installEventFilter(filter);
    }
}
