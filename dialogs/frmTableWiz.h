#pragma once
// The Table Wizard: builds a whole table over three pages (its size, the
// table's attributes, each cell's attributes and text) and writes it over
// the active document's selection. While it is open, the insertion dialogs
// of its cell menu write into its cell box instead of the document.

#include "TLForm.h"
#include "TableHtml.h"

#include <QList>
#include <memory>

class QCheckBox;
class htmlkeys;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class SourceBox;
class UpDown;

class frmTableWiz : public TLForm {
    Q_OBJECT
public:
    explicit frmTableWiz(QWidget *parent = nullptr);
    ~frmTableWiz() override;

    // The pages.
    QList<QGroupBox *> Frame2;
    // Page 0: the table's size.
    QLabel *Label1 = nullptr;
    QLineEdit *txtCols = nullptr;
    QLineEdit *txtRows = nullptr;
    QLabel *Label11 = nullptr;
    // Page 1: the table's attributes.
    QLabel *Label4 = nullptr;
    QList<QRadioButton *> optTW;  // Percentage, Pixels, Ignore
    QLineEdit *txtTableWidth = nullptr;
    QLineEdit *txtBgColor = nullptr;
    QCheckBox *chkTblCenter = nullptr;
    QLineEdit *txtCellSpacing = nullptr;
    QLineEdit *txtCellPadding = nullptr;
    QLineEdit *txtBorderSize = nullptr;
    UpDown *UpDown1 = nullptr;
    UpDown *UpDown2 = nullptr;
    UpDown *UpDown3 = nullptr;
    UpDown *UpDown4 = nullptr;
    // Page 2: the cells.
    QTableWidget *grid1 = nullptr;
    QLabel *lblActiveCell = nullptr;
    QComboBox *cboAlign = nullptr;
    QComboBox *cboValign = nullptr;
    QLineEdit *txtCellBgColor = nullptr;
    SourceBox *txtCellText = nullptr;
    QMenu *mnuTableWiz = nullptr;
    // Next, Back, Cancel, Finish.
    QList<QPushButton *> Command1;
    QPushButton *cmdHelp = nullptr;

    // The page shown: -1 before the first, then 0, 1 or 2.
    int currentFrame = -1;
    // The cells exist for the counts of the table record.
    bool cellsBuilt = false;
    TableProps table;
    TableCells tableCells;

    void fillAlignments();
    // 1 back, 2 forward.
    void moveFrame(int direction);
    void deactivateFrames();
    void showFrame(int page);
    // The page's first box in the tab order takes the focus.
    static void focusFirstBox(QWidget *page);
    void checkButtons();
    void initTable();
    void buildCells();
    void resetGrid();
    // Writes the table over the active document's selection and unloads.
    void finish();

public slots:
    void Command1_Click(int index);
    void cmdHelp_Click();
    void txtCols_Change();
    void txtRows_Change();
    void optTW_Click(int index);
    void txtTableWidth_Change();
    void txtBgColor_Change();
    void txtBgColor_DblClick();
    void chkTblCenter_Click();
    void txtCellSpacing_Change();
    void txtCellPadding_Change();
    void txtBorderSize_Change();
    void grid1_Click();
    void cboAlign_Click();
    void cboValign_Click();
    void txtCellText_Change();
    void txtCellBgColor_Change();
    void txtCellBgColor_DblClick();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class BusyWizard;
    QGroupBox *buildStructurePage();
    QGroupBox *buildPropertiesPage();
    QGroupBox *buildCellPage();
    void buildCellMenu();
    // Takes the counts of page 0 into the table record: the first time
    // with fresh cells; later, when a count changed, after the question.
    void takeCounts();
    // Fills page 2's boxes from the grid's current cell.
    void showCurrentCell();
    // The grid's current cell, or nullptr when it has none.
    CellProps *currentCell();
    // The grid's item of the current cell, made when it has none yet.
    QTableWidgetItem *currentGridItem();
    // A number box of page 1: clamped to its largest value, then stored.
    void storeNumber(QLineEdit *box, int largest, int &field);

    bool m_busy = false;
    // The HTML shortcut keys of the cell box, while the wizard is loaded.
    std::unique_ptr<htmlkeys> m_keys;
};
