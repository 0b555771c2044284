// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run of the window with Qt's real file dialogs on the offscreen platform,
// answered by typing into them: the name typed in the open dialog, and what a
// run leaves in the configuration folder (its own temporary one).
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "main/Main.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "value/FormStorage.h"
#include "value/Only.h"
#include "words/decimal_separator.h"

class RealDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedName_data();
    void typedName();
    void runLeavesNothingButSettingsFile();

  private:
    // Answers the next file dialog, once it is up, by typing `name` into its
    // name field and pressing Enter; an empty name presses Esc.
    void AnswerNextDialog(const QString& name);
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    QStringList ConfigFiles() const;

    QTemporaryDir folder_;
    QString configFolder_;
    QString dataFolder_;
    QString startDir_;
    std::unique_ptr<TApplication> application_;
    std::vector<MessageRequest> boxes_;
    int dialogsAnswered_ = 0;
};

void RealDialogsTest::initTestCase() {
    QVERIFY(folder_.isValid());
    configFolder_ = folder_.filePath("config");
    dataFolder_ = folder_.filePath("data");
    QVERIFY(QDir().mkpath(dataFolder_));
    startDir_ = QDir::currentPath();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_));
    QCoreApplication::setApplicationName(QStringLiteral("veltral"));
    TFormStorage::SetIniFileName(QString());
}

void RealDialogsTest::init() {
    veltral::SetDecimalSeparator('.');
    boxes_.clear();
    dialogsAnswered_ = 0;
    MessageBoxes::setHandler([this](const MessageRequest& request) { boxes_.push_back(request); });
    QVERIFY(QDir::setCurrent(dataFolder_));
    application_ = std::make_unique<TApplication>();
    application_->CreateForm(mainForm);
    mainForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(mainForm));
}

void RealDialogsTest::cleanup() {
    application_.reset();
    mainForm = nullptr;
    formOnly = nullptr;
    MessageBoxes::setHandler({});
    QVERIFY(QDir::setCurrent(startDir_));
}

void RealDialogsTest::AnswerNextDialog(const QString& name) {
    auto* poll = new QTimer(this);
    auto tries = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, tries, name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++*tries > 500) poll->deleteLater();  // five seconds: the test then fails
            return;
        }
        poll->deleteLater();
        ++dialogsAnswered_;
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit == nullptr) {
            dialog->reject();
            return;
        }
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    poll->start(10);
}

QString RealDialogsTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(dataFolder_).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

QStringList RealDialogsTest::ConfigFiles() const {
    QStringList files;
    QDirIterator entries(configFolder_,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) files << QDir(configFolder_).relativeFilePath(entries.next());
    files.sort();
    return files;
}

void RealDialogsTest::typedName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("opened");  // "": the load fails
    QTest::newRow("existing file without extension") << "samples"
                                                     << "samples";
    QTest::newRow("existing file with extension") << "sine.dat"
                                                  << "sine.dat";
    QTest::newRow("extension added") << "sine"
                                     << "sine.dat";
    QTest::newRow("missing file, extension added") << "nothing"
                                                   << "";
}

void RealDialogsTest::typedName() {
    QFETCH(QString, typed);
    QFETCH(QString, opened);
    QVERIFY(!WriteFile("samples", "0.5\n-0.25\n0.125\n").isEmpty());
    QVERIFY(!WriteFile("sine.dat", "0.5\n").isEmpty());
    AnswerNextDialog(typed);
    mainForm->SpeedButton1->click();
    QCOMPARE(dialogsAnswered_, 1);
    const QString expected = QDir(dataFolder_).filePath(opened.isEmpty() ? typed + ".dat" : opened);
    QCOMPARE(mainForm->dlgOpen->FileName, expected);
    if (opened.isEmpty()) {
        QCOMPARE(boxes_.size(), std::size_t{1});
        QCOMPARE(boxes_[0].text, QStringLiteral("Невозможно открыть файл. Файл не найден."));
    } else {
        QVERIFY(boxes_.empty());
        QCOMPARE(mainForm->txtFileName->text(), expected);
        QCOMPARE(mainForm->Samples().count(), std::size_t(opened == "samples" ? 3 : 1));
    }
}

void RealDialogsTest::runLeavesNothingButSettingsFile() {
    QDir(configFolder_).removeRecursively();
    const QString samples = WriteFile("run.dat", "0.5\n-0.25\n");
    QVERIFY(!samples.isEmpty());

    QTest::mouseClick(mainForm->Button1, Qt::LeftButton);
    QVERIFY(formOnly != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(formOnly));
    formOnly->txtDec->setText(QStringLiteral("0.5"));
    formOnly->Close();

    AnswerNextDialog(QStringLiteral("run.dat"));
    mainForm->SpeedButton1->click();
    QCOMPARE(mainForm->Samples().count(), std::size_t{2});
    AnswerNextDialog(QStringLiteral("run-hex.dat"));
    mainForm->btnSaveHEX->click();
    QFile saved(QDir(dataFolder_).filePath("run-hex.dat"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("0x4000\r\n0xA000\r\n"));
    AnswerNextDialog(QString());
    mainForm->SpeedButton1->click();
    QCOMPARE(dialogsAnswered_, 3);
    QVERIFY(boxes_.empty());

    application_.reset();
    mainForm = nullptr;
    formOnly = nullptr;
    QCOMPARE(ConfigFiles(), QStringList{"veltral.ini"});
}

QTEST_MAIN(RealDialogsTest)
#include "real_dialogs_test.moc"
