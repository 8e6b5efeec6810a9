#include "gui/common/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// "ｷｰﾜｰﾄﾞ :" and "ｱﾄﾞﾚｽ(&D)" become "ｷｰﾜｰﾄﾞ" and "ｱﾄﾞﾚｽ".
QString caption(QString text)
{
    static const QRegularExpression accessKey(u"\\(&.\\)"_s);
    static const QRegularExpression trailing(u"[\\s:：.…]+$"_s);
    text.remove(accessKey);
    text.replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
    return text.remove(trailing).trimmed();
}

// A tooltip as a name: its first sentence, without the key it names.
QString shortTip(QString tip)
{
    static const QRegularExpression keyNote(u"[(（][^)）]*[)）]\\s*$"_s);
    tip.remove(keyNote);
    const qsizetype stop = tip.indexOf(u'。');
    if (stop >= 0)
        tip.truncate(stop);
    return tip.trimmed();
}

void name(QWidget *control, const QString &text)
{
    if (!control || text.isEmpty() || !control->accessibleName().isEmpty())
        return;
    control->setAccessibleName(text);
    // The edit field of an editable combo box is what holds the focus.
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(text);
}

// On Linux Qt names a combo box by its current text, whatever name it was
// given; a combo box that has a name of its own keeps it. Otherwise as Qt's:
// the list, then the edit field.
class LabelledComboBox : public QAccessibleWidget
{
public:
    explicit LabelledComboBox(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *combo = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Name && !combo->accessibleName().isEmpty())
            return combo->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value)
            return combo->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == showMenuAction())
            static_cast<QComboBox *>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QList<QWidget *> children() const
    {
        const auto *combo = static_cast<const QComboBox *>(widget());
        QList<QWidget *> all{combo->view()};
        if (combo->lineEdit())
            all.append(combo->lineEdit());
        return all;
    }
};

QAccessibleInterface *labelledComboBoxes(const QString &className, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (className != u"QComboBox" || !combo)
        return nullptr;
    return new LabelledComboBox(combo);
}

} // namespace

void NameControls(QWidget *window)
{
    const auto labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels)
        name(label->buddy(), caption(label->text()));
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text().isEmpty())
            name(button, shortTip(button->toolTip()));
    }
    const auto combos = window->findChildren<QComboBox *>();
    for (QComboBox *combo : combos)
        name(combo, shortTip(combo->toolTip()));
}


void InstallAccessibleNames()
{
    QAccessible::installFactory(labelledComboBoxes);
}
