#pragma once

#include <QString>

#include "SampleTableModel.h"
#include "words/conversion_table.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "formats/result_files.h"
#include "ui_Main.h"

// The main window: the sample file's name and "..." button, the grid of
// samples, the limiting mode, the three save buttons, "Значение" and
// "Закрыть". The controls are public members named as in Main.ui.
class TmainForm : public TForm, public Ui::TmainForm {
    Q_OBJECT

  public:
    explicit TmainForm(QWidget* owner = nullptr);
    ~TmainForm() override;

    TOpenDialog* dlgOpen;
    TSaveDialog* dlgSave;

    // The encoder for the Value window, in the two limiting modes: the signed
    // magnitude -32767..32767 (see veltral::RoundCode, veltral::TruncCode).
    int RoundCode(double value) const;
    int TruncCode(double value) const;
    // The 16 binary digits of a code word, most significant bit first.
    QString BinText(int codeWord) const;

    // The samples last loaded, encoded in the mode selected in Ogran.
    const veltral::ConversionTable& Samples() const { return model_.Table(); }
    // The sample file last loaded; "" before the first.
    const QString& LoadedFileName() const { return loadedFileName_; }

    // Reads the sample file `fileName` and shows it. A file that cannot be
    // opened brings a warning box; a token that is not a number throws
    // veltral::TokenError. On any failure the window stays as it was.
    void LoadSampleFile(const QString& fileName);
    // Writes the result file of `kind` to `fileName`; a file that cannot be
    // written brings a warning box and leaves an existing one intact.
    void SaveResultFile(veltral::ResultKind kind, const QString& fileName);

    // Event handlers.
    void btnExitClick();
    void SpeedButton1Click();
    void btnSaveHEXClick();
    void btnSaveBINClick();
    void btnSaveTABLClick();
    void FormDestroy();
    void OgranClick();
    void Button1Click();

  private:
    // Encodes every sample in the mode selected in Ogran and redraws the cells.
    void FillTable();
    // Asks for the name of the result file of `kind`, proposing one derived
    // from the sample file, and writes it.
    void SaveAs(veltral::ResultKind kind);

    SampleTableModel model_;
    QString loadedFileName_;
};

extern TmainForm* mainForm;

// The decimal separator in force before the main window forced "."; 0 when
// it was "." already. Put back by FormDestroy.
extern char savedSeparator;
