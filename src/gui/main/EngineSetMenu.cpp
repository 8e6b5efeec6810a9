#include "gui/main/EngineSetMenu.h"

#include "core/QuorbisError.h"
#include "core/engines/EngineDefinitions.h"
#include "core/engines/EngineSets.h"
#include "core/mdlMain.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {

// Errors are reported as the main window's, whose menu this is.
const QString moduleName = u"frmMain"_s;

} // namespace

EngineSetMenu::EngineSetMenu(EngineDefinitions &engines, const Items &items, Aside aside, QObject *parent)
    : QObject(parent), m_engines(engines), m_items(items), m_aside(std::move(aside))
{
    connect(m_items.current, &QAction::triggered, this, &EngineSetMenu::mnuSearchSetCurrent_Click);
    connect(m_items.standard, &QAction::triggered, this, &EngineSetMenu::mnuSearchSetStandard_Click);
    connect(m_items.restore, &QAction::triggered, this, &EngineSetMenu::mnuSearchSetRestore_Click);
    connect(m_items.menu, &QMenu::aboutToShow, this, &EngineSetMenu::showEngineSet);
}

void EngineSetMenu::setPresentDaySetFile(const QString &fileName)
{
    m_presentDaySetFile = fileName;
    m_engines.setPresentDaySet(presentDaySet());
    showEngineSet();
}

QByteArray EngineSetMenu::presentDaySet() const
{
    QFile file(m_presentDaySetFile);
    return !m_presentDaySetFile.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void EngineSetMenu::showEngineSet()
{
    const QString fileName = m_engines.fileName().isEmpty() ? EngineDefinitions::defaultFileName() : m_engines.fileName();
    QFile file(fileName);
    const QByteArray current = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QByteArray presentDay = presentDaySet();
    const EngineFileKind kind = ClassifyEnginesFile(current, presentDay);
    m_items.current->setEnabled(!presentDay.isEmpty());
    m_items.current->setChecked(!presentDay.isEmpty() && kind == EngineFileKind::PresentDay);
    m_items.standard->setChecked(kind == EngineFileKind::BuiltIn);
    const QStringList copies = OwnEngineFileCopies(fileName);
    m_items.restore->setEnabled(!copies.isEmpty());
    m_items.restore->setText(
        copies.isEmpty() ? u"保存した engines.ini に戻す(&R)..."_s
                         : u"保存した engines.ini に戻す (%1)(&R)..."_s.arg(
                               OwnCopyTime(copies.first()).toString(u"yyyy/MM/dd HH:mm:ss"_s)));
}

void EngineSetMenu::mnuSearchSetCurrent_Click()
{
    // Qt has already flipped the mark; showEngineSet puts it where the file says.
    switchEngineSet(presentDaySet(), u"現在のｻｲﾄ"_s);
}

void EngineSetMenu::mnuSearchSetStandard_Click()
{
    switchEngineSet(QByteArray(), u"標準"_s);
}

void EngineSetMenu::mnuSearchSetRestore_Click()
{
    const QStringList copies = OwnEngineFileCopies(EngineDefinitions::defaultFileName());
    if (copies.isEmpty())
        return;
    QFile copy(copies.first());
    if (!copy.open(QIODevice::ReadOnly)) {
        mdlMain::MsgBox(u"ﾌｧｲﾙを読めません。("_s + copy.fileName() + u')', mdlMain::vbExclamation, u"ｴﾝｼﾞﾝ一式"_s);
        showEngineSet();
        return;
    }
    switchEngineSet(copy.readAll(), u"保存した engines.ini ("_s
                                        + OwnCopyTime(copies.first()).toString(u"yyyy/MM/dd HH:mm:ss"_s) + u')');
}

void EngineSetMenu::switchEngineSet(const QByteArray &text, const QString &name)
{
    Guarded(moduleName, u"mnuSearchSet_Click"_s, [this, &text, &name] {
        const QString fileName = EngineDefinitions::defaultFileName();
        QFile file(fileName);
        const QByteArray current = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        const QByteArray presentDay = presentDaySet();
        EngineDefinitions then;
        then.parse(text);
        const QList<EngineSetChange> changes = EngineSetChanges(m_engines, then);
        QStringList lines{u"ｻｰﾁｴﾝｼﾞﾝを「"_s + name + u"」に切り替えます。"_s};
        if (changes.isEmpty()) {
            lines.append(u"ｴﾝｼﾞﾝの名前と検索 URL は変わりません。"_s);
        } else {
            lines.append(u"変わるｴﾝｼﾞﾝ (%1 件):"_s.arg(changes.size()));
            for (const EngineSetChange &change : changes) {
                lines.append((change.group == EngineGroup::Japan ? u"  日本 "_s : u"  海外 "_s)
                             + QString::number(change.index) + u": "_s + change.before + u" → "_s + change.after);
            }
        }
        if (ClassifyEnginesFile(current, presentDay) == EngineFileKind::Own)
            lines.append(u"\n今の engines.ini は別の名前で残します (ｴﾝｼﾞﾝ一式 > 保存した engines.ini に戻す で戻せます)。"_s);
        lines.append(u"\n切り替えますか?"_s);
        bool agreed = false;
        m_aside([&] {
            agreed = mdlMain::MsgBox(lines.join(u'\n'), mdlMain::vbYesNo | mdlMain::vbQuestion, u"ｴﾝｼﾞﾝ一式"_s)
                == mdlMain::vbYes;
        });
        if (agreed) {
            ReplaceEnginesFile(fileName, text, presentDay, QDateTime::currentDateTime());
            m_engines.read(fileName);
            emit switched();
        }
    });
    showEngineSet();
}
