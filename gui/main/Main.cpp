// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main/Main.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <QShortcut>
#include <optional>

#include "engine/engine_options.h"
#include "engine/sample_load.h"
#include "files/file_error.h"
#include "grid/SelectionText.h"
#include "main/DroppedFile.h"
#include "main/FileErrorText.h"
#include "main/LoadProgress.h"
#include "platform/Application.h"
#include "platform/Guard.h"
#include "platform/MessageBoxes.h"
#include "platform/RadioGroup.h"
#include "platform/WaitCursor.h"
#include "plot/Plot.h"
#include "ui_Main.h"
#include "value/Only.h"
#include "words/decimal_separator.h"
#include "words/encoder.h"
#include "words/limit_mode.h"

TmainForm* mainForm = nullptr;
char savedSeparator = 0;

namespace {

const QString kErrorCaption = QStringLiteral("Ошибка");
const QString kDataFilter = QStringLiteral("Файлы данных (*.dat)|*.dat|Все файлы|*.*");
const QString kTooManyRowsText =
    QStringLiteral(
        "Невозможно скопировать больше %1 строк. Сохраните таблицу кнопкой "
        "«Сохранить табл.».")
        .arg(kMaxCopiedRows);

// File names pass to the engine in UTF-8, which it takes on every platform.
std::string LocalPath(const QString& fileName) { return fileName.toStdString(); }
QString FromLocalPath(const std::string& path) { return QString::fromStdString(path); }

// Loads and mode switches run on every core the engine takes.
veltral::EngineOptions WindowEngine() {
    veltral::EngineOptions engine;
    engine.threads = veltral::DefaultThreadCount();
    return engine;
}

// Ends the progress of a load however the load ends.
class ProgressScope {
  public:
    explicit ProgressScope(LoadProgress& progress) : progress_(progress) { progress_.Begin(); }
    ~ProgressScope() { progress_.Finish(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    LoadProgress& progress_;
};

}  // namespace

TmainForm::TmainForm(QWidget* owner)
    : TForm(owner),
      dlgOpen(new TOpenDialog(this)),
      dlgSave(new TSaveDialog(this)),
      ui_(std::make_unique<Ui::TmainForm>()) {
    ui_->setupUi(this);
    txtFileName = ui_->txtFileName;
    Label1 = ui_->Label1;
    SpeedButton1 = ui_->SpeedButton1;
    Table = ui_->Table;
    Ogran = ui_->Ogran;
    btnSaveTABL = ui_->btnSaveTABL;
    btnSaveBIN = ui_->btnSaveBIN;
    btnSaveHEX = ui_->btnSaveHEX;
    btnExit = ui_->btnExit;
    Button1 = ui_->Button1;
    Label1->adjustSize();  // an auto-sized label
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    dlgOpen->Filter = kDataFilter;
    dlgOpen->DefaultExt = QStringLiteral("*.dat");
    dlgOpen->Options = DialogOption::HideReadOnly | DialogOption::EnableSizing;
    dlgSave->Filter = kDataFilter;
    dlgSave->Options = DialogOption::OverwritePrompt | DialogOption::HideReadOnly |
                       DialogOption::ExtensionDifferent | DialogOption::PathMustExist |
                       DialogOption::EnableSizing;

    txtFileName->setText(QString());
    Table->setModel(&model_);  // the header row and one empty data row
    Table->SetColWidth(0, 20);
    model_.SetHeaders({QStringLiteral("          DEC"), QStringLiteral("   HEX"),
                       QStringLiteral("            BIN")});
    Table->SetColWidth(1, 83);
    Table->SetColWidth(3, 101);
    Table->SetColWidth(2, 45);

    const char separator = veltral::DecimalSeparator();
    savedSeparator = separator == '.' ? 0 : separator;
    if (savedSeparator != 0) veltral::SetDecimalSeparator('.');

    // btnExit is the cancel button: Esc without Shift, Ctrl or Alt clicks it.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancel->setContext(Qt::WindowShortcut);
    connect(cancel, &QShortcut::activated, btnExit, &QPushButton::click);
    // "..." never takes the focus: Ctrl+O presses it from the keyboard.
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, SpeedButton1, &QToolButton::click);

    connect(btnExit, &QPushButton::clicked, this, GuardedSlot(this, &TmainForm::btnExitClick));
    connect(SpeedButton1, &QToolButton::clicked, this,
            GuardedSlot(this, &TmainForm::SpeedButton1Click));
    connect(btnSaveHEX, &QPushButton::clicked, this,
            GuardedSlot(this, &TmainForm::btnSaveHEXClick));
    connect(btnSaveBIN, &QPushButton::clicked, this,
            GuardedSlot(this, &TmainForm::btnSaveBINClick));
    connect(btnSaveTABL, &QPushButton::clicked, this,
            GuardedSlot(this, &TmainForm::btnSaveTABLClick));
    connect(Ogran, &TRadioGroup::OnClick, this, GuardedSlot(this, &TmainForm::OgranClick));
    connect(Button1, &QPushButton::clicked, this, GuardedSlot(this, &TmainForm::Button1Click));
    connect(this, &TForm::OnDestroy, this, GuardedSlot(this, &TmainForm::FormDestroy));

    TablePopup = new QMenu(this);
    mnuCopy = TablePopup->addAction(QStringLiteral("Копировать"));
    mnuCopy->setShortcut(QKeySequence::Copy);
    mnuCopy->setShortcutContext(Qt::WidgetShortcut);
    mnuPlot = TablePopup->addAction(QStringLiteral("График"));
    mnuPlot->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuPlot->setShortcutContext(Qt::WindowShortcut);
    // The grid holds the actions so that their shortcuts work in it.
    Table->addAction(mnuCopy);
    Table->addAction(mnuPlot);
    Table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mnuCopy, &QAction::triggered, this, GuardedSlot(this, &TmainForm::mnuCopyClick));
    connect(mnuPlot, &QAction::triggered, this, GuardedSlot(this, &TmainForm::mnuPlotClick));
    connect(Table, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { Guarded([&] { TableContextPopup(position); }); });

    // Files dropped anywhere on the window load; the name field takes none.
    setAcceptDrops(true);
    txtFileName->setAcceptDrops(false);

    loadProgress_ = new LoadProgress(this);

    txtFileName->setFocus();
}

// Runs FormDestroy while the controls still exist, also when the window is
// deleted without the application object.
TmainForm::~TmainForm() { DoDestroy(); }

int TmainForm::RoundCode(double value) const { return veltral::RoundCode(value); }

int TmainForm::TruncCode(double value) const { return veltral::TruncCode(value); }

QString TmainForm::BinText(int codeWord) const {
    return QString::fromStdString(veltral::BinText(codeWord));
}

void TmainForm::FillTable() {
    WaitCursor wait;
    model_.FillTable(veltral::LimitModeFromIndex(Ogran->ItemIndex()), WindowEngine().threads);
}

void TmainForm::btnExitClick() { Close(); }

void TmainForm::SpeedButton1Click() {
    dlgOpen->InitialDir = QDir::currentPath();
    if (!dlgOpen->Execute()) return;
    // The load takes no events until it ends: the window is drawn now, so
    // that the closed dialog's picture does not stay on it meanwhile.
    repaint();
    LoadSampleFile(dlgOpen->FileName);
}

void TmainForm::LoadSampleFile(const QString& fileName) {
    std::optional<veltral::ConversionTable> loaded;
    std::optional<veltral::FileError> failure;
    {
        WaitCursor wait;
        const ProgressScope progress(*loadProgress_);
        try {
            loaded.emplace(veltral::LoadWindowSamples(
                LocalPath(fileName), veltral::LimitModeFromIndex(Ogran->ItemIndex()),
                WindowEngine(), veltral::DecimalSeparator(),
                [this](double part) { loadProgress_->Report(part); }));
        } catch (const veltral::FileError& error) {
            failure.emplace(error);
        }
    }
    if (failure) {
        MessageBoxes::show(this, MessageIcon::Warning, kErrorCaption, OpenFailureText(*failure));
        return;
    }

    // Only a file that loaded whole changes the window.
    const std::size_t count = loaded->count();
    model_.SetTable(std::move(*loaded));
    Table->SetColWidth(1, count <= 11 ? 83 : 67);
    loadedFileName_ = fileName;
    txtFileName->setText(fileName);
    dlgSave->InitialDir = QFileInfo(fileName).absolutePath();
    btnSaveHEX->setEnabled(true);
    btnSaveBIN->setEnabled(true);
    btnSaveTABL->setEnabled(true);
    btnSaveHEX->setFocus();
}

void TmainForm::btnSaveHEXClick() { SaveAs(veltral::ResultKind::Hex); }

void TmainForm::btnSaveBINClick() { SaveAs(veltral::ResultKind::Bin); }

void TmainForm::btnSaveTABLClick() { SaveAs(veltral::ResultKind::Table); }

void TmainForm::SaveAs(veltral::ResultKind kind) {
    dlgSave->FileName = FromLocalPath(veltral::DefaultResultName(LocalPath(loadedFileName_), kind));
    if (!dlgSave->Execute()) return;
    SaveResultFile(kind, dlgSave->FileName);
}

void TmainForm::SaveResultFile(veltral::ResultKind kind, const QString& fileName) {
    std::optional<veltral::FileError> failure;
    {
        WaitCursor wait;
        try {
            veltral::WriteResultFile(LocalPath(fileName), kind, model_.Table());
        } catch (const veltral::FileError& error) {
            failure.emplace(error);
        }
    }
    if (failure) {
        MessageBoxes::show(this, MessageIcon::Warning, kErrorCaption, SaveFailureText(*failure));
    }
}

void TmainForm::FormDestroy() {
    delete plot_;
    plot_ = nullptr;
    model_.SetTable(veltral::ConversionTable());
    if (savedSeparator != 0) veltral::SetDecimalSeparator(savedSeparator);
}

void TmainForm::OgranClick() { FillTable(); }

void TmainForm::Button1Click() {
    Application->CreateForm(formOnly,
                            [this] { return veltral::LimitModeFromIndex(Ogran->ItemIndex()); });
    formOnly->Show();
}

void TmainForm::mnuCopyClick() { CopySelection(); }

void TmainForm::mnuPlotClick() { ShowPlot(); }

void TmainForm::TableContextPopup(QPoint position) {
    TablePopup->popup(Table->viewport()->mapToGlobal(position));
}

void TmainForm::CopySelection() {
    const QItemSelection selection = Table->selectionModel()->selection();
    if (model_.Table().count() == 0 || selection.isEmpty()) return;
    if (SelectedRows(selection) > kMaxCopiedRows) {
        MessageBoxes::show(this, MessageIcon::Warning, kErrorCaption, kTooManyRowsText);
        return;
    }
    WaitCursor wait;
    QGuiApplication::clipboard()->setText(SelectionText(model_, selection));
}

void TmainForm::ShowPlot() {
    if (plot_ == nullptr) {
        plot_ = new TformPlot(
            model_, [this] { return veltral::LimitModeFromIndex(Ogran->ItemIndex()); },
            [this] { return Ogran->Items().value(Ogran->ItemIndex()); }, this);
    }
    plot_->Show();
}

void TmainForm::FormDragDrop(const QString& fileName) {
    dlgOpen->FileName = fileName;
    LoadSampleFile(fileName);
}

void TmainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFileName(event->mimeData())) event->acceptProposedAction();
}

void TmainForm::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFileName(event->mimeData())) event->acceptProposedAction();
}

void TmainForm::dropEvent(QDropEvent* event) {
    const std::optional<QString> fileName = DroppedFileName(event->mimeData());
    if (!fileName) return;
    event->acceptProposedAction();
    // Loaded once the drop is over, so that the file manager need not wait
    // for the load or for a box about it.
    QMetaObject::invokeMethod(
        this, [this, name = *fileName] { Guarded([&] { FormDragDrop(name); }); },
        Qt::QueuedConnection);
}

void TmainForm::hideEvent(QHideEvent* event) {
    TForm::hideEvent(event);
    // Closed (not minimized): the plot window closes with it.
    if (!event->spontaneous() && plot_ != nullptr) plot_->Close();
}
