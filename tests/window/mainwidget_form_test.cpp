// The form as the Designer file builds it, before the window's own start-up.
#include "ui_mainwidget.h"
#include "window/mainwidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QMetaMethod>
#include <QTest>

namespace {

// Carries the window's by-name slots and counts the calls, so each button's
// connection can be seen on its own.
class SlotProbe : public QWidget
{
    Q_OBJECT
public:
    // A button not yet clicked has no entry; operator[] adds it with 0 before the increment, so
    // the first call leaves 1.
    QMap<QString, int> calls;

private slots:
    // The slots are found by their names, on_<object name>_<signal>, when setupUi connects them.
    // They must therefore be declared as slots in a Q_OBJECT class, and renaming a button in the
    // form breaks its connection without a compile error.
    void on_btnCancel_clicked() { ++calls["btnCancel"]; }
    void on_btnKzw_clicked() { ++calls["btnKzw"]; }
    void on_btnBlackWhite_clicked() { ++calls["btnBlackWhite"]; }
    void on_btnExecute_clicked() { ++calls["btnExecute"]; }
    void on_btnOutputContours_clicked() { ++calls["btnOutputContours"]; }
    void on_btnOrigin_clicked() { ++calls["btnOrigin"]; }
    void on_btnZoomAll_clicked() { ++calls["btnZoomAll"]; }
};

// The widget members in member order (layouts and spacers are checked apart).
const char *const kWidgets[] = {
    "btnKzw", "editKzw", "btnZoomAll", "labelDisp", "viewWidget", "groupBox", "label_2",
    "label_colNum", "label", "label_rowNum", "label_3", "label_deltX", "label_4", "label_deltY",
    "label_6", "label_zMin", "label_5", "label_zMax", "groupBox_2", "sliderZMin", "edit_zMax",
    "label_16", "label_8", "label_7", "sliderZMax", "edit_zMin", "spinDilate", "groupBox_3",
    "label_9", "edit_minArea", "label_10", "edit_smoothTimes", "btnOrigin", "btnBlackWhite",
    "btnExecute", "btnOutputContours", "btnCancel"};

}  // namespace

TEST(MainWidgetForm, BuildsTheNamedTreeWithItsFirstTexts)
{
    QWidget window;
    Ui_MainWidget ui;
    ui.setupUi(&window);

    // The window had no name, so setupUi gives it the form's.
    EXPECT_EQ(window.objectName(), "MainWidget");
    EXPECT_EQ(window.size(), QSize(970, 674));
    EXPECT_EQ(window.windowTitle(), "MainWidget");
    EXPECT_EQ(window.layout(), ui.verticalLayout_2);

    // Widgets come out of the object tree depth first in creation order.
    QStringList created;
    // Unnamed children and those whose names start with qt_ are Qt's own helpers, such as the line
    // edit inside the spin box, and do not belong to the form.
    for (QWidget *w : window.findChildren<QWidget *>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            created << w->objectName();
    QStringList expected;
    for (const char *name : kWidgets)
        expected << name;
    // Compared as an ordered list: a widget added to the form must also be entered in kWidgets at
    // the place where it is created.
    EXPECT_EQ(created, expected);

    // Each layout sits where the form put it, under its own name.
    struct Nest { QLayout *layout; const char *name; QObject *parent; };
    // A layout nested in another has that layout as its parent; the outermost one in a window or
    // group box has the widget.
    const Nest nests[] = {{ui.verticalLayout_2, "verticalLayout_2", &window},
                          {ui.horizontalLayout, "horizontalLayout", ui.verticalLayout_2},
                          {ui.horizontalLayout_2, "horizontalLayout_2", ui.verticalLayout_2},
                          {ui.verticalLayout, "verticalLayout", ui.horizontalLayout_2},
                          {ui.gridLayout, "gridLayout", ui.groupBox},
                          {ui.gridLayout_3, "gridLayout_3", ui.groupBox_2},
                          {ui.gridLayout_2, "gridLayout_2", ui.groupBox_3}};
    for (const Nest &n : nests) {
        EXPECT_EQ(n.layout->objectName(), n.name);
        EXPECT_EQ(n.layout->parent(), n.parent) << n.name;
    }
    EXPECT_EQ(ui.groupBox_2->layout(), ui.gridLayout_3);

    // The labels expected to be empty have no text until the program fills them in. The parameter
    // fields, in contrast, start with defaults such as 2400 and 10000.
    struct Text { QString shown; const char *expected; };
    const Text texts[] = {
        {ui.btnKzw->text(), "Kzw文件"}, {ui.btnZoomAll->text(), "全图显示"},
        {ui.labelDisp->text(), ""}, {ui.groupBox->title(), "网格信息"},
        {ui.label_2->text(), "列数"}, {ui.label_colNum->text(), ""}, {ui.label->text(), "行数"},
        {ui.label_rowNum->text(), ""}, {ui.label_3->text(), "X步长"},
        {ui.label_deltX->text(), ""}, {ui.label_4->text(), "Y步长"},
        {ui.label_deltY->text(), ""}, {ui.label_6->text(), "Z 最小"},
        {ui.label_zMin->text(), ""}, {ui.label_5->text(), "Z 最大"},
        {ui.label_zMax->text(), ""}, {ui.groupBox_2->title(), "沉积相参数"},
        {ui.edit_zMax->text(), "10000"}, {ui.label_16->text(), "膨胀系数"},
        {ui.label_8->text(), "Z值上限"}, {ui.label_7->text(), "Z值下限"},
        {ui.edit_zMin->text(), "2400"}, {ui.groupBox_3->title(), "输出参数"},
        {ui.label_9->text(), "最小面积"}, {ui.edit_minArea->text(), "0"},
        {ui.label_10->text(), "平滑次数"}, {ui.edit_smoothTimes->text(), "5"},
        {ui.btnOrigin->text(), "原图"}, {ui.btnBlackWhite->text(), "黑白图"},
        {ui.btnExecute->text(), "沉积相轮廓线"}, {ui.btnOutputContours->text(), "输出轮廓线"},
        {ui.btnCancel->text(), "退出"}};
    // The literals are UTF-8 bytes, so they are decoded explicitly before the comparison.
    for (const Text &t : texts)
        EXPECT_EQ(t.shown, QString::fromUtf8(t.expected));

    EXPECT_TRUE(ui.editKzw->isReadOnly());
    EXPECT_EQ(ui.spinDilate->minimum(), 0);
    EXPECT_EQ(ui.spinDilate->maximum(), 500);
    EXPECT_EQ(ui.spinDilate->value(), 0);
    EXPECT_EQ(ui.sliderZMin->orientation(), Qt::Horizontal);
    EXPECT_EQ(ui.sliderZMax->orientation(), Qt::Horizontal);
    EXPECT_EQ(ui.label_2->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.viewWidget->styleSheet(), "border: 1px solid black");
    // Layouts are not widgets: although the view sits in a nested layout, its parent widget is the
    // window. Widgets inside a group box have the box as parent instead.
    EXPECT_EQ(ui.viewWidget->parentWidget(), &window);
    EXPECT_EQ(ui.label_colNum->parentWidget(), ui.groupBox);
    EXPECT_EQ(ui.spinDilate->parentWidget(), ui.groupBox_2);
}

// setupUi names the window only if its name is empty, so a name set by the host survives.
TEST(MainWidgetForm, KeepsANameAlreadyGiven)
{
    QWidget window;
    window.setObjectName("hostWindow");
    Ui_MainWidget ui;
    ui.setupUi(&window);
    EXPECT_EQ(window.objectName(), "hostWindow");
}

TEST(MainWidgetForm, LaysOutRowsStretchesAndSpacers)
{
    QWidget window;
    Ui_MainWidget ui;
    ui.setupUi(&window);

    EXPECT_EQ(ui.verticalLayout_2->stretch(0), 1);
    EXPECT_EQ(ui.verticalLayout_2->stretch(1), 10);
    // The factors share out the spare width of the top row. The third item has 0 and takes no
    // share while the others can grow.
    const int top[] = {1, 8, 0, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ui.horizontalLayout->stretch(i), top[i]) << i;
    EXPECT_EQ(ui.horizontalLayout_2->stretch(0), 10);
    EXPECT_EQ(ui.horizontalLayout_2->stretch(1), 2);
    EXPECT_EQ(ui.verticalLayout->count(), 13);

    QSpacerItem *spacers[] = {ui.verticalSpacer, ui.verticalSpacer_2, ui.verticalSpacer_3,
                              ui.verticalSpacer_4, ui.verticalSpacer_5};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // The thirteen items start with three others, then spacers stand at indices 3, 5, 7, 9 and
        // 11 with one item after each. An index that holds no spacer gives null here and fails the
        // comparison.
        EXPECT_EQ(ui.verticalLayout->itemAt(3 + 2 * i)->spacerItem(), spacers[i]);
        EXPECT_EQ(spacers[i]->sizeHint(), QSize(20, 40));
        EXPECT_EQ(spacers[i]->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(spacers[i]->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }

    struct Cell { QGridLayout *grid; QWidget *widget; int row, column, columnSpan; };
    // In the parameter box the lower limit takes rows 0 and 1 and the upper limit rows 2 and 3.
    // Each slider spans both columns below its label and edit field.
    const Cell cells[] = {
        {ui.gridLayout, ui.label_2, 0, 0, 1},     {ui.gridLayout, ui.label_colNum, 0, 1, 1},
        {ui.gridLayout, ui.label_zMax, 5, 1, 1},  {ui.gridLayout_3, ui.label_7, 0, 0, 1},
        {ui.gridLayout_3, ui.edit_zMin, 0, 1, 1}, {ui.gridLayout_3, ui.sliderZMin, 1, 0, 2},
        {ui.gridLayout_3, ui.edit_zMax, 2, 1, 1}, {ui.gridLayout_3, ui.sliderZMax, 3, 0, 2},
        {ui.gridLayout_3, ui.spinDilate, 4, 1, 1}, {ui.gridLayout_2, ui.edit_smoothTimes, 1, 1, 1}};
    for (const Cell &c : cells) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        int row, column, rowSpan, columnSpan;
        c.grid->getItemPosition(c.grid->indexOf(c.widget), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(rowSpan, 1);
        EXPECT_EQ(columnSpan, c.columnSpan);
    }
}

TEST(MainWidgetForm, EachButtonCallsItsOwnSlotOncePerClick)
{
    SlotProbe window;
    Ui_MainWidget ui;
    ui.setupUi(&window);
    QPushButton *buttons[] = {ui.btnKzw, ui.btnZoomAll, ui.btnOrigin, ui.btnBlackWhite,
                              ui.btnExecute, ui.btnOutputContours, ui.btnCancel};
    for (QPushButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The snapshot turns each click into a check on the whole map: the clicked button's count
        // must rise by exactly one and the others must stay. This catches a doubled connection as
        // well as a crossed one.
        const QMap<QString, int> before = window.calls;
        QTest::mouseClick(button, Qt::LeftButton);
        QMap<QString, int> expected = before;
        ++expected[button->objectName()];
        EXPECT_EQ(window.calls, expected);
    }
}

// The probe above stands for the window only if the window has the same slots.
TEST(MainWidgetForm, WindowSlotsInTheirOrder)
{
    // The static meta object is enough, so no MainWidget has to be created and its start-up does
    // not run.
    const QMetaObject &meta = MainWidget::staticMetaObject;
    QStringList slotNames;
    // Starting at methodOffset leaves out what is inherited from QWidget. Private slots are listed
    // too, in the order of their declaration.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        EXPECT_NE(meta.method(i).methodType(), QMetaMethod::Signal);
        slotNames << meta.method(i).methodSignature();
    }
    // Seven of these match the probe's slots. showMousePosition does not follow the naming
    // pattern, so it is not connected by name. Signatures are in Qt's normalised form, without
    // blanks or parameter names.
    const QStringList expected = {"on_btnCancel_clicked()", "on_btnKzw_clicked()",
                                  "on_btnBlackWhite_clicked()", "on_btnExecute_clicked()",
                                  "on_btnOutputContours_clicked()", "on_btnOrigin_clicked()",
                                  "showMousePosition(QMouseEvent*)", "on_btnZoomAll_clicked()"};
    EXPECT_EQ(slotNames, expected);
}

// Tab follows member order: in the parameter box column by creation, not row by row.
TEST(MainWidgetForm, TabFollowsMemberOrder)
{
    QWidget window;
    Ui_MainWidget ui;
    ui.setupUi(&window);
    window.show();
    // Keyboard focus needs an active window; without one focusWidget would return null and the
    // walk could not start.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QStringList order;
    ui.btnKzw->setFocus();
    // There are fifteen stops, so the sixteenth step checks that Tab wraps round to btnKzw. Labels
    // and the view take no part in the chain.
    for (int i = 0; i < 16; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (qobject_cast<QAbstractSpinBox *>(focus->parentWidget()))
            focus = focus->parentWidget();  // the spin box's own line edit
        order << focus->objectName();
        // The key goes to the widget that really has the focus, not to focus, which may have been
        // moved up to the spin box just to get its name.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // sliderZMin comes first and edit_zMin only after sliderZMax, although the two share
    // neighbouring rows. Reordering widgets in the form changes this list along with kWidgets.
    const QStringList expected = {
        "btnKzw",     "editKzw",       "btnZoomAll",       "sliderZMin",   "edit_zMax",
        "sliderZMax", "edit_zMin",     "spinDilate",       "edit_minArea", "edit_smoothTimes",
        "btnOrigin",  "btnBlackWhite", "btnExecute",       "btnOutputContours", "btnCancel",
        "btnKzw"};
    EXPECT_EQ(order, expected);
}

#include "mainwidget_form_test.moc"
