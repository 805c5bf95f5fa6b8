/*
 * Checks the main form as it stands before any file is opened: where its controls sit, how its
 * lists, memos and tabs are set up, and how it answers clicks and keys. Qt Test pairs a slot with
 * the `_data` slot of the same name and runs it once per row. The row's name is itself test data,
 * read back as an object name or a tab caption, so renaming a row changes what is looked up. Each
 * test body builds its own FormUnderTest, so no state carries over from one row or test to the
 * next.
 */
#include "FormProbe.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// The window's parts as the user finds them at start.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Row names are the object names that parts() searches for. Geometry is relative to the named
    // parent, so Image1 at (208, 16) is measured from the corner of its tab sheet, not of the
    // form.
    void parts_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        // A default QVariant() is invalid and skips the text check in parts(). Edit1's
        // QVariant("") is valid, so its text is compared as well.
        QTest::addColumn<QVariant>("text");  // checked where the part has a caption

        QTest::newRow("Button1") << "QPushButton" << "Form1" << QRect(32, 8, 75, 25) << QVariant("OpenFile");
        QTest::newRow("Button2") << "QPushButton" << "Form1" << QRect(128, 8, 75, 25) << QVariant("Run");
        // Reaches past the form on purpose of the expected layout: 3 + 801 = 804 and 63 + 583 =
        // 646, against a form of 801 x 643, so the last three columns and rows are cut off.
        QTest::newRow("suiPageControl1") << "QTabWidget" << "Form1" << QRect(3, 63, 801, 583) << QVariant();
        QTest::newRow("Edit1") << "QLineEdit" << "Form1" << QRect(211, 606, 500, 21) << QVariant("");
        QTest::newRow("suiListView1") << "QTreeWidget" << "suiTabSheet2" << QRect(0, 0, 172, 555) << QVariant();
        QTest::newRow("Memo1") << "QPlainTextEdit" << "suiTabSheet5" << QRect(24, 40, 217, 425) << QVariant();
        QTest::newRow("Memo2") << "QPlainTextEdit" << "suiTabSheet5" << QRect(275, 40, 174, 425) << QVariant();
        QTest::newRow("Memo3") << "QPlainTextEdit" << "suiTabSheet5" << QRect(467, 40, 278, 425) << QVariant();
        QTest::newRow("Image1") << "CanvasView" << "suiTabSheet1" << QRect(208, 16, 500, 500) << QVariant();
        QTest::newRow("ListView1") << "QTreeView" << "suiTabSheet1" << QRect(0, 0, 172, 555) << QVariant();
    }

    void parts()
    {
        QFETCH(QString, className);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QVariant, text);

        FormUnderTest test;
        test.form.show();
        QWidget* part = test.Find<QWidget>(QTest::currentDataTag());
        // A failed QVERIFY leaves the slot at once, which keeps the lines below from dereferencing
        // null.
        QVERIFY(part);
        // The meta-object gives the actual class, so a subclass with its own Q_OBJECT fails here
        // even though the lookup as QWidget found it.
        QCOMPARE(QString::fromLatin1(part->metaObject()->className()), className);
        QCOMPARE(part->parentWidget()->objectName(), parent);
        QCOMPARE(part->geometry(), geometry);
        // Reading "text" as a property serves buttons and line edits alike, without a cast to
        // either.
        if (text.isValid())
            QCOMPARE(part->property("text").toString(), text.toString());
    }

    void lists_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("sorted");

        QTest::newRow("ListView1") << QStringList{"ID", "X", "Y"} << false;
        QTest::newRow("suiListView1") << QStringList{"X", "Y"} << true;
    }

    // Report-style lists: a visible header with the columns, flat rows, no frame, empty at start.
    void lists()
    {
        QFETCH(QStringList, columns);
        QFETCH(bool, sorted);

        FormUnderTest test;
        // QTreeWidget derives from QTreeView, so one lookup type fits both rows.
        auto* list = test.Find<QTreeView>(QTest::currentDataTag());
        QVERIFY(list);
        const QAbstractItemModel* model = list->model();
        QStringList headers;
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        // Comparing whole lists checks the number and order of the columns along with their
        // captions.
        QCOMPARE(headers, columns);
        QVERIFY(!list->isHeaderHidden());
        QVERIFY(!list->rootIsDecorated());
        QCOMPARE(list->isSortingEnabled(), sorted);
        QCOMPARE(list->frameShape(), QFrame::NoFrame);
        QCOMPARE(model->rowCount(), 0);
    }

    void memos_data()
    {
        // Qt Test wants a column before it accepts rows; only the row names are used.
        QTest::addColumn<int>("unused");
        QTest::newRow("Memo1") << 0;
        QTest::newRow("Memo2") << 0;
        QTest::newRow("Memo3") << 0;
    }

    // A vertical scroll bar only, lines never wrapped, empty at start.
    void memos()
    {
        FormUnderTest test;
        auto* memo = test.Find<QPlainTextEdit>(QTest::currentDataTag());
        QVERIFY(memo);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(memo->toPlainText().isEmpty());
    }

    // Here the row name is the tab's caption, and index is its position from the left.
    void tabs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("page");

        QTest::newRow("Result") << 0 << "suiTabSheet3";
        QTest::newRow("Grouping") << 1 << "suiTabSheet2";
        QTest::newRow("Analysis") << 2 << "suiTabSheet4";
        QTest::newRow("Temp Page") << 3 << "suiTabSheet5";
        QTest::newRow("Network Initial") << 4 << "suiTabSheet1";
    }

    // Every page is disabled, yet a click on its tab still brings it to the front.
    void tabs()
    {
        QFETCH(int, index);
        QFETCH(QString, page);

        FormUnderTest test;
        test.form.show();
        auto* pages = test.Find<QTabWidget>("suiPageControl1");
        QCOMPARE(pages->count(), 5);
        QCOMPARE(pages->tabText(index), QString::fromLatin1(QTest::currentDataTag()));
        QWidget* sheet = pages->widget(index);
        QCOMPARE(sheet->objectName(), page);
        QVERIFY(!sheet->isEnabled());
        // A page and its tab are enabled separately. A disabled tab would ignore the click below.
        QVERIFY(pages->isTabEnabled(index));

        // Start from another page so that the click has something to change.
        pages->setCurrentIndex(index == 0 ? 1 : 0);
        QTabBar* bar = pages->tabBar();
        // tabRect() is in the tab bar's own coordinates, which is what a click sent to the bar
        // expects.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(pages->currentWidget(), sheet);
        // Disabling a widget disables its descendants, and findChildren() searches at every depth,
        // so nested controls are covered too.
        for (const QWidget* control : sheet->findChildren<QWidget*>())
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }

    // Controls on a disabled page ignore the user: typing into a memo changes nothing.
    void pageControlsTakeNoInput()
    {
        FormUnderTest test;
        test.form.show();
        // Index 3 is "Temp Page", the sheet that holds Memo1.
        test.Find<QTabWidget>("suiPageControl1")->setCurrentIndex(3);
        auto* memo = test.Find<QPlainTextEdit>("Memo1");
        // A scroll area takes mouse events on its viewport but keys on the widget itself, hence
        // the two targets.
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        QTest::keyClicks(memo, "typed");
        QVERIFY(memo->toPlainText().isEmpty());
    }

    void window()
    {
        FormUnderTest test;
        TForm1& form = test.form;
        test.form.show();
        QCOMPARE(form.objectName(), "Form1");
        QCOMPARE(form.windowTitle(), "Tarvolen");
        QCOMPARE(form.size(), QSize(801, 643));
        // Minimum and maximum both equal to the size mean the user cannot resize the window.
        QCOMPARE(form.minimumSize(), QSize(801, 643));
        QCOMPARE(form.maximumSize(), QSize(801, 643));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.font().family(), "Tahoma");
        QCOMPARE(form.font().pixelSize(), 11);
        // The frame, title bar included, is centred on the full screen, not on the area left free
        // by task bars.
        QCOMPARE(form.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    }

    // "Network Initial" in front with an empty drawing; the edit box lies over the page control.
    void startState()
    {
        FormUnderTest test;
        test.form.show();
        QCOMPARE(test.Find<QTabWidget>("suiPageControl1")->currentWidget()->objectName(), "suiTabSheet1");
        QVERIFY(AllWhite(test.Drawing()));
        QCOMPARE(test.Drawing().size(), QSize(500, 500));
        auto* edit = test.Find<QLineEdit>("Edit1");
        // Edit1 is a direct child of the form, so its geometry is already in the coordinates
        // childAt() takes. Its centre also lies within the page control, so getting Edit1 back
        // proves it is stacked on top.
        QCOMPARE(test.form.childAt(edit->geometry().center()), edit);
        QVERIFY(test.errors.empty());
    }

    // Tab goes Edit1, Button1, Button2 and round again; the page control takes no stop.
    void tabOrder()
    {
        FormUnderTest test;
        test.form.show();
        // Keyboard focus needs an active window; without one focusWidget() can be null.
        QApplication::setActiveWindow(&test.form);
        QCOMPARE(QApplication::activeWindow(), &test.form);
        // The first stop takes the focus when the window becomes active.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), "Edit1");
        // Starting from Edit1, the third Tab closes the circle and the fourth shows that it
        // repeats.
        const QStringList expected{"Button1", "Button2", "Edit1", "Button1"};
        for (const QString& next : expected) {
            // The key goes to whichever widget has the focus now, since each Tab moves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "tst_WindowLayout.moc"
