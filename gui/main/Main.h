// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>

#include "formats/result_files.h"
#include "grid/SampleTableModel.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "words/conversion_table.h"

// The main window: the sample file's name and "..." button (also Ctrl+O),
// the grid of samples, the limiting mode, the three save buttons,
// "Значение" and "Закрыть". The controls are public members named as in
// Main.ui; the generated layout class stays inside Main.cpp.
class LoadProgress;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class SampleGrid;
class TRadioGroup;
class TformPlot;
namespace Ui {
class TmainForm;
}

class TmainForm : public TForm {
    Q_OBJECT

  public:
    explicit TmainForm(QWidget* owner = nullptr);
    ~TmainForm() override;

    QLineEdit* txtFileName;
    QLabel* Label1;
    QToolButton* SpeedButton1;
    SampleGrid* Table;
    TRadioGroup* Ogran;
    TOpenDialog* dlgOpen;
    TSaveDialog* dlgSave;
    QPushButton* btnSaveTABL;
    QPushButton* btnSaveBIN;
    QPushButton* btnSaveHEX;
    QPushButton* btnExit;
    QPushButton* Button1;
    // The grid's context menu: "Копировать" (Ctrl+C in the grid) and
    // "График" (Ctrl+G anywhere in the window).
    QMenu* TablePopup;
    QAction* mnuCopy;
    QAction* mnuPlot;

    // The encoder in the two limiting modes: the signed magnitude
    // -32767..32767 (see veltral::RoundCode, veltral::TruncCode). The Value
    // window calls the same encoder itself, so that it needs no main window.
    int RoundCode(double value) const;
    int TruncCode(double value) const;
    // The 16 binary digits of a code word, most significant bit first.
    QString BinText(int codeWord) const;

    // The samples last loaded, encoded in the mode selected in Ogran.
    const veltral::ConversionTable& Samples() const { return model_.Table(); }
    // The sample file last loaded; "" before the first.
    const QString& LoadedFileName() const { return loadedFileName_; }

    // Reads the sample file `fileName` and shows it, on all the threads the
    // engine takes; a load of more than half a second shows how far it has
    // come. A file that cannot be opened brings a warning box; a token that
    // is not a number throws veltral::TokenError. On any failure the window
    // stays as it was.
    void LoadSampleFile(const QString& fileName);
    // The panel that shows a long load's progress.
    LoadProgress* LoadProgressPanel() const { return loadProgress_; }
    // Writes the result file of `kind` to `fileName`; a file that cannot be
    // written brings a warning box and leaves an existing one intact.
    void SaveResultFile(veltral::ResultKind kind, const QString& fileName);

    // Puts the cells selected in the grid on the clipboard as tab-separated
    // text (SelectionText); does nothing while no samples are loaded or
    // nothing is selected. More than kMaxCopiedRows rows bring a warning box
    // instead.
    void CopySelection();
    // Shows the plot window, made at the first call, and brings it to the
    // front.
    void ShowPlot();
    // The plot window; null until ShowPlot() first runs.
    TformPlot* Plot() const { return plot_; }

    // Event handlers.
    void btnExitClick();
    void SpeedButton1Click();
    void btnSaveHEXClick();
    void btnSaveBINClick();
    void btnSaveTABLClick();
    void FormDestroy();
    void OgranClick();
    void Button1Click();
    void mnuCopyClick();
    void mnuPlotClick();
    void TableContextPopup(QPoint position);
    // A file dropped on the window loads as one chosen with "...".
    void FormDragDrop(const QString& fileName);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // Encodes every sample in the mode selected in Ogran and redraws the cells.
    void FillTable();
    // Asks for the name of the result file of `kind`, proposing one derived
    // from the sample file, and writes it.
    void SaveAs(veltral::ResultKind kind);

    // The controls as Main.ui lays them out; the public members above point
    // into it.
    const std::unique_ptr<Ui::TmainForm> ui_;
    SampleTableModel model_;
    LoadProgress* loadProgress_;
    QString loadedFileName_;
    TformPlot* plot_ = nullptr;
};

extern TmainForm* mainForm;

// The decimal separator in force before the main window forced "."; 0 when
// it was "." already. Put back by FormDestroy.
extern char savedSeparator;
