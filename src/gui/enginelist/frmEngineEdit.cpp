#include "gui/enginelist/frmEngineEdit.h"

#include "gui/common/AccessibleNames.h"
#include "gui/common/OwnToolTips.h"
#include "core/mdlMain.h"
#include "core/search/KeyWordEncode.h"
#include "core/engines/NetProbe.h"
#include "core/engines/NetProbeLoader.h"
#include "core/engines/OpenSearch.h"
#include "ui_frmEngineEdit.h"

#include <QFile>
#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {
const QString moduleName = u"frmEngineEdit"_s;
const QString keyCharset = u"Charset"_s;

// The keys of the fields and the charset box; the rest of a group stays as it is.
QStringList editedKeys(EngineGroup group)
{
    const QStringList keys = SlotKeys(group);
    return keys.mid(0, keys.indexOf(keyCharset) + 1);
}

constexpr int fetchTimeoutMs = 10000;

QString title()
{
    return u"ｴﾝｼﾞﾝの編集"_s;
}

QString conditionText(EngineGroup group, int condition)
{
    if (group == EngineGroup::World)
        return u"検索 URL"_s;
    static const std::array<QString, 3> names{u"指定なし"_s, u"すべてを含む"_s, u"いずれか含む"_s};
    return names.at(condition);
}
} // namespace

frmEngineEdit::frmEngineEdit(EngineDefinitions &engines, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint),
      ui(new Ui::frmEngineEdit),
      m_engines(engines)
{
    ui->setupUi(this);
    NameControls(this);
    ShowOnlyOwnToolTips(this);
    ui->txtSample->setText(u"日本語 abc"_s);
    for (QLineEdit *field : fields())
        connect(field, &QLineEdit::textEdited, this, &frmEngineEdit::field_Change);
    connect(ui->txtSample, &QLineEdit::textChanged, this, &frmEngineEdit::showPreview);
    connect(ui->cboCharset, &QComboBox::activated, this, &frmEngineEdit::field_Change);
    connect(ui->cboSlot, &QComboBox::currentIndexChanged, this, &frmEngineEdit::cboSlot_Click);
    connect(ui->cmdReset, &QPushButton::clicked, this, &frmEngineEdit::cmdReset_Click);
    connect(ui->cmdBrowse, &QPushButton::clicked, this, &frmEngineEdit::cmdBrowse_Click);
    connect(ui->cmdImport, &QPushButton::clicked, this, &frmEngineEdit::cmdImport_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmEngineEdit::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmEngineEdit::cmdCancel_Click);
    connect(ui->cmdApply, &QPushButton::clicked, this, &frmEngineEdit::cmdApply_Click);
}

frmEngineEdit::~frmEngineEdit()
{
    delete ui;
}

EngineGroup frmEngineEdit::groupAt(int position)
{
    return position < JapanEngineCount ? EngineGroup::Japan : EngineGroup::World;
}

int frmEngineEdit::indexAt(int position)
{
    return position < JapanEngineCount ? position : position - JapanEngineCount;
}

QList<QLineEdit *> frmEngineEdit::fields() const
{
    return {ui->txtMenuCaption, ui->txtListCaption, ui->txtWindowCaption, ui->txtHome,
            ui->txtQueryNone,   ui->txtQueryAnd,    ui->txtQueryOr};
}

void frmEngineEdit::Form_Load(EngineGroup group, int index)
{
    for (int position = 0; position < int(m_pending.size()); ++position)
        m_pending[position] = {m_engines.entries(groupAt(position), indexAt(position)), false};
    m_loading = true;
    fillSlotList();
    m_loading = false;
    ui->cmdApply->setEnabled(false);
    ui->cboSlot->setCurrentIndex((group == EngineGroup::Japan ? 0 : JapanEngineCount) + index);
    showSlot(ui->cboSlot->currentIndex());
}

QString frmEngineEdit::slotText(int position) const
{
    const EngineGroup group = groupAt(position);
    const int index = indexAt(position);
    const EngineSlot slot = MakeEngineSlot(group, index, m_pending.at(position).entries);
    return (group == EngineGroup::Japan ? u"日本 "_s : u"海外 "_s) + QString::number(index) + u": "_s
        + slot.listCaption + (slot.overridden() ? u" (変更あり)"_s : QString());
}

void frmEngineEdit::fillSlotList()
{
    if (ui->cboSlot->count() == 0) {
        for (int position = 0; position < int(m_pending.size()); ++position)
            ui->cboSlot->addItem(slotText(position));
    }
    for (int position = 0; position < int(m_pending.size()); ++position)
        ui->cboSlot->setItemText(position, slotText(position));
}

EngineEntries frmEngineEdit::fieldEntries() const
{
    const EngineGroup group = groupAt(m_position);
    const QStringList keys = editedKeys(group);
    EngineEntries entries;
    const QList<QLineEdit *> edits = fields();
    for (int k = 0; k < keys.size() && keys.at(k) != keyCharset; ++k) {
        // An overseas slot's one query is the first query field.
        QLineEdit *field = edits.at(k);
        const QString value = field->text().trimmed();
        if (!value.isEmpty())
            entries.append({keys.at(k), value});
    }
    if (ui->cboCharset->currentIndex() > 0)
        entries.append({keyCharset, ui->cboCharset->currentText()});
    // Keys the editor does not show stay as they are.
    for (const auto &entry : m_pending.at(m_position).entries) {
        if (!keys.contains(entry.first))
            entries.append(entry);
    }
    return entries;
}

void frmEngineEdit::showSlot(int position)
{
    m_position = position;
    const EngineGroup group = groupAt(position);
    const int index = indexAt(position);
    const EngineEntries &entries = m_pending.at(position).entries;
    const EngineSlot builtIn = MakeEngineSlot(group, index, {});
    const QString host = u"http://"_s + engineHosts(group, index).search;
    const QStringList placeholders{builtIn.menuCaption,
                                   builtIn.listCaption,
                                   u"(ﾍﾟｰｼﾞのﾀｲﾄﾙだけ)"_s,
                                   builtIn.home,
                                   host + builtIn.query[ConditionNone].url.text(),
                                   host + builtIn.query[ConditionAnd].url.text(),
                                   host + builtIn.query[ConditionOr].url.text()};
    const QStringList keys = editedKeys(group);
    const QList<QLineEdit *> edits = fields();
    for (int k = 0; k < edits.size(); ++k) {
        QLineEdit *field = edits.at(k);
        const bool used = k < keys.size() && keys.at(k) != keyCharset;
        field->setVisible(used);
        if (QWidget *label = ui->layFields->labelForField(field))
            label->setVisible(used);
        field->setPlaceholderText(placeholders.at(k));
        QString value;
        for (const auto &entry : entries) {
            if (used && entry.first == keys.at(k))
                value = entry.second;
        }
        field->setText(value);
        field->setCursorPosition(0);
    }
    ui->lblQueryNone->setText(group == EngineGroup::Japan ? u"指定なし(&1) :"_s : u"検索 URL(&1) :"_s);
    int charset = 0;
    for (const auto &entry : entries) {
        if (entry.first == keyCharset)
            charset = int(CharsetFromName(entry.second).value_or(Charset::Utf8));
    }
    ui->cboCharset->setCurrentIndex(charset);
    showPreview();
}

void frmEngineEdit::storeSlot()
{
    if (m_position < 0)
        return;
    Pending &pending = m_pending[m_position];
    const EngineEntries entries = fieldEntries();
    if (entries != pending.entries) {
        pending.entries = entries;
        pending.changed = true;
        ui->cmdApply->setEnabled(true);
        ui->cboSlot->setItemText(m_position, slotText(m_position));
    }
}

void frmEngineEdit::showPreview()
{
    if (m_position < 0)
        return;
    const EngineGroup group = groupAt(m_position);
    const int index = indexAt(m_position);
    const EngineSlot slot = MakeEngineSlot(group, index, fieldEntries());
    ui->lblProblems->setText(slot.problems.join(u'\n'));
    // The charset matters only where a query takes {searchTerms} (also one the editor does not show).
    bool searchTerms = false;
    for (const auto &entry : fieldEntries())
        searchTerms = searchTerms || (entry.first.startsWith(u"Query"_s) && entry.second.contains(u"{searchTerms"_s));
    ui->cboCharset->setEnabled(searchTerms);
    const QString sample = ui->txtSample->text();
    const KeyWordForms forms{KeyWord_Encode(sample, u"s"_s), KeyWord_Encode(sample, u"j"_s),
                             KeyWord_Encode(sample, u"e"_s)};
    const KeyWordEncoder encode = [](const QString &text, const QString &option) {
        return KeyWord_Encode(text, option);
    };
    // An overseas slot shows one line, or one per condition where its conditions differ.
    const bool perCondition = group == EngineGroup::Japan
        || slot.query[ConditionAnd].url.text() != slot.query[ConditionNone].url.text()
        || slot.query[ConditionOr].url.text() != slot.query[ConditionNone].url.text();
    QStringList lines;
    for (int c = 0; c < (perCondition ? 3 : 1); ++c) {
        lines.append(conditionText(perCondition ? EngineGroup::Japan : group, c) + u": "_s
                     + slot.query[c].build(forms, sample, engineHosts(group, index).search, encode));
    }
    lines.append(u"ﾎｰﾑ: "_s + slot.home);
    ui->txtPreview->setPlainText(lines.join(u'\n'));
}

void frmEngineEdit::field_Change()
{
    storeSlot();
    showPreview();
}

void frmEngineEdit::cboSlot_Click()
{
    if (m_loading)
        return;
    storeSlot();
    showSlot(ui->cboSlot->currentIndex());
}

void frmEngineEdit::cmdReset_Click()
{
    // Back to built-in: the whole group goes, keys the editor does not show included.
    m_pending[m_position].entries = {};
    for (QLineEdit *field : fields())
        field->clear();
    ui->cboCharset->setCurrentIndex(0);
    m_pending[m_position].changed = true;
    ui->cmdApply->setEnabled(true);
    showPreview();
}

void frmEngineEdit::cmdBrowse_Click()
{
    const QString file = QFileDialog::getOpenFileName(this, u"OpenSearch 記述を開く"_s, QString(),
                                                      u"OpenSearch 記述 (*.xml *.osdx);;すべてのﾌｧｲﾙ (*)"_s);
    if (!file.isEmpty())
        ui->txtImport->setText(file);
}

void frmEngineEdit::cmdImport_Click()
{
    Guarded(moduleName, u"cmdImport_Click"_s, [this] {
        const QString source = ui->txtImport->text().trimmed();
        const QUrl url(source);
        const QString scheme = url.scheme().toLower();
        if (source.isEmpty()) {
            mdlMain::MsgBox(u"取り込む OpenSearch 記述のﾌｧｲﾙ名かｱﾄﾞﾚｽを入力してください。"_s, mdlMain::vbExclamation,
                            title());
        } else if (scheme == u"http" || scheme == u"https") {
            if (!m_net) {
                m_net = createNetProbe(this);
                m_net->setLimits(1, fetchTimeoutMs);
                connect(m_net, &NetProbe::fetched, this, [this](int, const QByteArray &body, const QString &problem) {
                    ui->cmdImport->setEnabled(true);
                    if (problem.isEmpty())
                        importDescription(body);
                    else
                        mdlMain::MsgBox(u"OpenSearch 記述を取得できません。("_s + problem + u')', mdlMain::vbExclamation,
                                        title());
                });
            }
            ui->cmdImport->setEnabled(false);
            m_net->fetch(0, url);
        } else {
            QFile file(scheme == u"file" ? url.toLocalFile() : source);
            if (!file.open(QIODevice::ReadOnly)) {
                mdlMain::MsgBox(u"ﾌｧｲﾙを読めません。("_s + file.fileName() + u')', mdlMain::vbExclamation, title());
                return;
            }
            importDescription(file.readAll());
        }
    });
}

void frmEngineEdit::importDescription(const QByteArray &xml)
{
    const OpenSearchRead read = ReadOpenSearch(xml);
    if (!read.engine) {
        mdlMain::MsgBox(read.problem, mdlMain::vbExclamation, title());
        return;
    }
    // The description replaces what the fields held, and every query of the
    // old engine; keys the editor does not show otherwise stay.
    EngineEntries entries = read.engine->entries(groupAt(m_position));
    const QStringList keys = editedKeys(groupAt(m_position));
    const std::array<SearchCondition, 3> conditions{ConditionNone, ConditionAnd, ConditionOr};
    for (const auto &entry : m_pending.at(m_position).entries) {
        const bool query = entry.first == QueryKey(EngineGroup::World, ConditionNone)
            || std::any_of(conditions.begin(), conditions.end(),
                           [&entry](SearchCondition c) { return entry.first == ConditionQueryKey(c); });
        if (!keys.contains(entry.first) && !query)
            entries.append(entry);
    }
    m_pending[m_position].entries = entries;
    showSlot(m_position);
    m_pending[m_position].changed = true;
    ui->cmdApply->setEnabled(true);
    // A name cut to what the menus show: the row keeps the whole of it (within
    // reason) as its tooltip, and the person is told.
    if (!read.notice.isEmpty()) {
        constexpr qsizetype longestTip = 256;
        const QString &name = read.engine->fullName;
        ui->cboSlot->setItemData(m_position, name.size() > longestTip ? name.left(longestTip) + u'…' : name,
                                 Qt::ToolTipRole);
        mdlMain::MsgBox(read.notice, mdlMain::vbInformation, title());
    }
}

bool frmEngineEdit::apply()
{
    return Guarded(moduleName, u"cmdApply_Click"_s, [this] {
        storeSlot();
        for (int position = 0; position < int(m_pending.size()); ++position) {
            Pending &pending = m_pending[position];
            if (!pending.changed)
                continue;
            m_engines.writeSlot(groupAt(position), indexAt(position), pending.entries);
            pending.changed = false;
        }
        emit definitionsChanged();
        ui->cmdApply->setEnabled(false);
        fillSlotList();
    });
}

void frmEngineEdit::cmdApply_Click()
{
    apply();
}

void frmEngineEdit::cmdOK_Click()
{
    if (apply())
        accept();
}

void frmEngineEdit::cmdCancel_Click()
{
    reject();
}
