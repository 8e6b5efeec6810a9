// The key bar buttons of the main window: search, clear, desktop browser.
#include "gui/main/frmMain.h"
#include "core/mdlMain.h"
#include "gui/common/BrowserWindow.h"
#include "gui/enginelist/frmSearch.h"
#include "core/search/KeyWordEncode.h"
#include "ui_frmMain.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>

using namespace Qt::Literals::StringLiterals;

namespace {
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

void frmMain::openBrowserSlot(QPointer<BrowserWindow> &slot, bool selected, const QString &url)
{
    if (slot && slot->blnLoadFrm) {
        if (selected) {
            slot->EnableTimer();
            slot->Navigate(url);
        } else {
            slot->Unload();
        }
        return;
    }
    if (!selected)
        return;
    if (!slot) {
        slot = createBrowserWindow();
        QMdiSubWindow *sub = ui->mdiArea->addSubWindow(slot);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    slot->StartingAddress = url;
    slot->ShowWindow();
    slot->blnLoadFrm = true;
}

void frmMain::closeBrowserSlot(QPointer<BrowserWindow> &slot)
{
    if (slot && slot->blnLoadFrm)
        slot->Unload();
}

void frmMain::cmdSearch_Click()
{
    mdlMain::Guarded(u"frmMain"_s, u"cmdSearch_Click"_s, [this] {
        QComboBox *keyWord = ui->cboKeyWord;
        keyWord->setEditText(trimSpaces(keyWord->currentText()));

        if (keyWord->currentText().isEmpty())
            query.HomePage_Set();
        else
            query.KeyWord_Set();

        frmSearch *search = searchWindow();
        if (ui->chkJapan->checkState() == Qt::Checked) {
            for (int i = 0; i < JapanEngineCount; ++i) {
                openBrowserSlot(frmBrowserJ[i], search->lstSearchJ->item(i)->isSelected(), query.strSearchURL[0][i]);
                captionResultWindow(EngineGroup::Japan, i);
            }
        } else {
            for (auto &slot : frmBrowserJ)
                closeBrowserSlot(slot);
        }
        if (ui->chkWorld->checkState() == Qt::Checked) {
            for (int i = 0; i < WorldEngineCount; ++i) {
                openBrowserSlot(frmBrowserW[i], search->lstSearchW->item(i)->isSelected(), query.strSearchURL[1][i]);
                captionResultWindow(EngineGroup::World, i);
            }
        } else {
            for (auto &slot : frmBrowserW)
                closeBrowserSlot(slot);
        }

        ArrangeByWindowStyle();

        if (keyWord->currentText().isEmpty()) {
            if (keyWord->count() > 0) {
                keyWord->setCurrentIndex(0);
                keyWord->setEditText(keyWord->itemText(0));
            }
        } else {
            const QString text = keyWord->currentText();
            for (int i = 0; i < keyWord->count(); ++i) {
                if (keyWord->itemText(i) == text) {
                    keyWord->removeItem(i);
                    break;
                }
            }
            keyWord->insertItem(0, text);
            keyWord->setCurrentIndex(0);
            keyWord->setEditText(text);
        }

        keyWord->setFocus();
        // After the focus hint, which would overwrite it.
        noticeReplacedCharacters(keyWord->currentText());
    });
}

void frmMain::mnuViewFindAll_Click()
{
    const QString text = ui->cboKeyWord->currentText().trimmed();
    const auto highlight = [&text](const auto &slotList) {
        for (const QPointer<BrowserWindow> &slot : slotList) {
            if (slot && slot->blnLoadFrm)
                slot->HighlightAll(text);
        }
    };
    highlight(frmBrowserJ);
    highlight(frmBrowserW);
}

void frmMain::noticeReplacedCharacters(const QString &keyword)
{
    // Windows told last time hear that this search lost nothing, unless it did again.
    QList<QPointer<BrowserWindow>> told = std::exchange(m_toldReplaced, {});
    const QStringList outside = keyword.isEmpty() ? QStringList() : CharactersOutsideCodePage932(keyword);
    const int condition = ui->cboCondition->currentIndex();
    int engineCount = 0;
    if (!outside.isEmpty() && condition >= ConditionNone && condition <= ConditionOr) {
        frmSearch *search = searchWindow();
        const auto count = [&](EngineGroup group, const auto &windows, const QCheckBox *target) {
            if (target->checkState() != Qt::Checked)
                return;
            for (int i = 0; i < int(windows.size()); ++i) {
                if (!search->list(group)->item(i)->isSelected()
                    || !engines.slot(group, i).query[condition].japaneseCharset())
                    continue;
                ++engineCount;
                if (windows[i] && windows[i]->blnLoadFrm)
                    m_toldReplaced.append(windows[i]);
            }
        };
        count(EngineGroup::Japan, frmBrowserJ, ui->chkJapan);
        count(EngineGroup::World, frmBrowserW, ui->chkWorld);
    }
    for (const QPointer<BrowserWindow> &window : told) {
        if (window && !m_toldReplaced.contains(window))
            window->ShowNotice(QString());
    }
    if (engineCount == 0) {
        endReplacedNotice();
        return;
    }
    const QString characters = u"「"_s + outside.join(u"」「"_s) + u"」"_s;
    m_replacedNotice = u"送信できない文字 "_s + characters + u" を「?」などに置き換えました (ｻｰﾁｴﾝｼﾞﾝ "_s
        + QString::number(engineCount) + u" 件)"_s;
    panels[0]->setText(m_replacedNotice);
    for (const QPointer<BrowserWindow> &window : std::as_const(m_toldReplaced))
        window->ShowNotice(u"置き換えた文字: "_s + characters);
}

void frmMain::endReplacedNotice()
{
    // The focus is in the keyword box: its hint replaces the notice.
    if (!std::exchange(m_replacedNotice, {}).isEmpty())
        panels[0]->setText(ui->cboKeyWord->toolTip());
}

void frmMain::captionResultWindow(EngineGroup group, int index)
{
    BrowserWindow *window = group == EngineGroup::Japan ? frmBrowserJ.at(index).data() : frmBrowserW.at(index).data();
    QMdiSubWindow *sub = window ? window->subWindow() : nullptr;
    if (!sub)
        return;
    const QString caption = engines.slot(group, index).windowCaption;
    if (caption.isEmpty() && !window->property("captioned").toBool())
        return;
    if (!window->property("captioned").toBool()) {
        window->setProperty("captioned", true);
        // The sub-window takes the page's title first; the caption goes in front of it after.
        connect(window, &QWidget::windowTitleChanged, this, [this, group, index] { captionResultWindow(group, index); });
    }
    const QString title = window->windowTitle();
    sub->setWindowTitle(caption.isEmpty() ? title : title.isEmpty() ? caption : caption + u" - "_s + title);
}

void frmMain::cmdClear_Click()
{
    ui->cboKeyWord->setEditText(QString());
    ui->cboKeyWord->setFocus();
}

void frmMain::cmdIe_Click()
{
    mdlMain::Guarded(u"frmMain"_s, u"cmdIe_Click"_s, [this] {
        ui->cboKeyWord->setFocus();
        OpenDocument(u"Blank.htm"_s);
    });
}
