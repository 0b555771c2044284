// SPDX-FileCopyrightText: 2026 The Veltral developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The grid of samples on the offscreen platform, on its own: the whole text
// of a cell cut off by its width in a tooltip, and selection as
// spreadsheets make it (a click on a column's header, Shift+click,
// Ctrl+Shift+End and Ctrl+Shift+Home).
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <memory>
#include <vector>

#include "engine/array_conversion.h"
#include "grid/SampleGrid.h"
#include "grid/SampleTableModel.h"
#include "grid/SelectionText.h"
#include "platform/Form.h"

namespace {

// The rectangle of selected cells, as (first row, first column, last row,
// last column) in model indices; all -1 when nothing is selected.
struct Block {
    int top = -1, left = -1, bottom = -1, right = -1;
    bool operator==(const Block&) const = default;
};

}  // namespace

namespace QTest {
template <>
char* toString(const Block& block) {
    return qstrdup(QStringLiteral("rows %1..%2, columns %3..%4")
                       .arg(block.top)
                       .arg(block.bottom)
                       .arg(block.left)
                       .arg(block.right)
                       .toUtf8()
                       .constData());
}
}  // namespace QTest

Q_DECLARE_METATYPE(Block)

class SampleGridTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void cutCellShowsWholeTextInToolTip_data();
    void cutCellShowsWholeTextInToolTip();
    void cutRowNumberShowsWholeNumberInToolTip_data();
    void cutRowNumberShowsWholeNumberInToolTip();
    void clickOnHeaderSelectsColumn_data();
    void clickOnHeaderSelectsColumn();
    void shiftClickExtendsSelection();
    void ctrlShiftEndAndHomeExtendToLastAndFirstRow_data();
    void ctrlShiftEndAndHomeExtendToLastAndFirstRow();

  private:
    // Shows `values` in a grid with the main window's column widths.
    void Show(const std::vector<double>& values);
    Block Selected() const;
    // Asks the tooltip of the point `at` of `widget`; the text shown, ""
    // for none.
    QString ToolTipAt(QWidget* widget, QPoint at) const;
    QPoint CellCentre(int row, int column) const;
    QPoint HeaderCentre(int column) const;

    std::unique_ptr<TForm> window_;
    SampleGrid* grid_ = nullptr;
    std::unique_ptr<SampleTableModel> model_;
};

void SampleGridTest::init() {
    window_ = std::make_unique<TForm>();
    window_->resize(300, 260);
    grid_ = new SampleGrid(window_.get());
    grid_->setGeometry(16, 16, 257, 231);
    model_ = std::make_unique<SampleTableModel>();
    grid_->setModel(model_.get());
    model_->SetHeaders({QStringLiteral("          DEC"), QStringLiteral("   HEX"),
                        QStringLiteral("            BIN")});
    grid_->SetColWidth(0, 20);
    grid_->SetColWidth(1, 67);
    grid_->SetColWidth(3, 101);
    grid_->SetColWidth(2, 45);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void SampleGridTest::cleanup() {
    QToolTip::hideText();
    window_.reset();
    model_.reset();
}

void SampleGridTest::Show(const std::vector<double>& values) {
    veltral::ConversionTable table;
    table.values.assign(values.begin(), values.end());
    table.codes.resize(values.size());
    veltral::EncodeWindowWords(table.values, veltral::LimitMode::Round, table.codes, 1);
    model_->SetTable(std::move(table));
    grid_->setFocus();
}

Block SampleGridTest::Selected() const {
    const QItemSelection selection = grid_->selectionModel()->selection();
    if (selection.isEmpty()) return {};
    Block block{selection[0].top(), selection[0].left(), selection[0].bottom(),
                selection[0].right()};
    for (const QItemSelectionRange& range : selection) {
        block.top = std::min(block.top, range.top());
        block.left = std::min(block.left, range.left());
        block.bottom = std::max(block.bottom, range.bottom());
        block.right = std::max(block.right, range.right());
    }
    return block;
}

QString SampleGridTest::ToolTipAt(QWidget* widget, QPoint at) const {
    // QToolTip::hideText() lets a tooltip linger a moment: it goes at once.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label")) window->hide();
    }
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QPoint SampleGridTest::CellCentre(int row, int column) const {
    return grid_->visualRect(model_->index(row, column)).center();
}

QPoint SampleGridTest::HeaderCentre(int column) const {
    const QHeaderView* header = grid_->horizontalHeader();
    return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
}

void SampleGridTest::cutCellShowsWholeTextInToolTip_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short DEC") << 0.5 << 0 << false;
    QTest::newRow("long DEC") << -0.123456789012345 << 0 << true;
    QTest::newRow("HEX fits") << -0.123456789012345 << 1 << false;
    QTest::newRow("BIN fits") << -0.123456789012345 << 2 << false;
}

void SampleGridTest::cutCellShowsWholeTextInToolTip() {
    QFETCH(double, value);
    QFETCH(int, column);
    QFETCH(bool, cut);
    Show({0.25, value, 0.75});
    const QString text = model_->index(1, column).data().toString();
    // What the cell shows: its text from 2 pixels in, to its right edge.
    const int room = grid_->visualRect(model_->index(1, column)).width() - 2;
    QCOMPARE(grid_->viewport()->fontMetrics().horizontalAdvance(text) > room, cut);
    QCOMPARE(ToolTipAt(grid_->viewport(), CellCentre(1, column)), cut ? text : QString());
    // Away from any cell, no tooltip.
    QCOMPARE(ToolTipAt(grid_->viewport(), QPoint(5, grid_->viewport()->height() - 3)), QString());
}

void SampleGridTest::cutRowNumberShowsWholeNumberInToolTip_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("cut");
    QTest::newRow("row 7") << 7 << false;
    QTest::newRow("row 20000") << 20000 << true;
}

void SampleGridTest::cutRowNumberShowsWholeNumberInToolTip() {
    QFETCH(int, row);
    QFETCH(bool, cut);
    Show(std::vector<double>(20000, 0.5));
    grid_->scrollTo(model_->index(row - 1, 0), QAbstractItemView::PositionAtTop);
    QHeaderView* numbers = grid_->verticalHeader();
    const QString text = QString::number(row);
    const QPoint at(numbers->width() / 2, grid_->rowViewportPosition(row - 1) + 9);
    // The number's cell: its text from 2 pixels in, 1 pixel short of its edge.
    QCOMPARE(numbers->fontMetrics().horizontalAdvance(text) > numbers->width() - 3, cut);
    QCOMPARE(ToolTipAt(numbers->viewport(), at), cut ? text : QString());
}

void SampleGridTest::clickOnHeaderSelectsColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("copied");
    QTest::newRow("DEC") << 0 << QStringLiteral("DEC\n0.5\n-0.25\n0.125\n");
    QTest::newRow("BIN") << 2
                         << QStringLiteral(
                                "BIN\n0100000000000000\n1010000000000000\n0001000000000000\n");
}

void SampleGridTest::clickOnHeaderSelectsColumn() {
    QFETCH(int, column);
    QFETCH(QString, copied);
    Show({0.5, -0.25, 0.125});
    QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      HeaderCentre(column));
    QCOMPARE(Selected(), (Block{0, column, 2, column}));
    QCOMPARE(grid_->currentIndex(), model_->index(0, column));
    // Whole columns copy with their header.
    QCOMPARE(SelectionText(*model_, grid_->selectionModel()->selection()), copied);
}

void SampleGridTest::shiftClickExtendsSelection() {
    Show(std::vector<double>(50, 0.5));
    // A cell, then Shift+click on another: the rectangle between them.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(5, 1));
    QCOMPARE(Selected(), (Block{1, 0, 5, 1}));
    // A header, then Shift+click on another header: the columns between.
    QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, {}, HeaderCentre(2));
    QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      HeaderCentre(1));
    QCOMPARE(Selected(), (Block{0, 1, 49, 2}));
    // A cell far down, out of the first screen, and Shift+click on a header
    // takes whole columns from the cell's to the header's.
    grid_->scrollTo(model_->index(40, 0));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCentre(40, 0));
    QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      HeaderCentre(1));
    QCOMPARE(Selected(), (Block{0, 0, 49, 1}));
}

void SampleGridTest::ctrlShiftEndAndHomeExtendToLastAndFirstRow_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("a screenful") << 5;
    QTest::newRow("many screens") << 100000;
}

void SampleGridTest::ctrlShiftEndAndHomeExtendToLastAndFirstRow() {
    QFETCH(int, rows);
    Show(std::vector<double>(static_cast<std::size_t>(rows), 0.5));
    const int middle = rows / 2;
    grid_->scrollTo(model_->index(middle, 1));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, CellCentre(middle, 1));
    QTest::keyClick(grid_, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Selected(), (Block{middle, 1, rows - 1, 2}));
    QCOMPARE(grid_->currentIndex(), model_->index(rows - 1, 2));
    QVERIFY(grid_->visualRect(grid_->currentIndex()).intersects(grid_->viewport()->rect()));
    // From the same anchor.
    QTest::keyClick(grid_, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Selected(), (Block{0, 0, middle, 1}));
    QCOMPARE(grid_->currentIndex(), model_->index(0, 0));
    // Without Shift, the cursor moves alone.
    QTest::keyClick(grid_, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(Selected(), (Block{rows - 1, 2, rows - 1, 2}));
}

QTEST_MAIN(SampleGridTest)
#include "sample_grid_test.moc"
