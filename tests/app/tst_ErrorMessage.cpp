/*
 * Checks WithFullStop and ExceptionMessage against tables of inputs and expected bytes. Each slot
 * ending in _data fills the rows that Qt Test then hands one at a time to the slot of the same
 * name. The rows pin one rule on the last byte: a stop is added only if that byte sorts after '.',
 * and empty text stays empty. The second table expects the same rule of text taken from an
 * exception.
 */
#include "app/ErrorMessage.h"
#include "model/Errors.h"

#include <QTest>

#include <new>
#include <stdexcept>

// The text of the error box: the full stop rule and what each kind of exception says.
class ErrorMessageTest : public QObject {
    Q_OBJECT

private slots:
    void fullStop_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");

        QTest::newRow("letter gets a stop") << QByteArray("Invalid floating point operation") << QByteArray("Invalid floating point operation.");
        QTest::newRow("digit gets a stop") << QByteArray("line 3") << QByteArray("line 3.");
        QTest::newRow("quote sorts before the stop") << QByteArray("\"x\"") << QByteArray("\"x\"");
        QTest::newRow("bracket sorts before the stop") << QByteArray("(empty)") << QByteArray("(empty)");
        // '/' is 0x2F, one above the stop's 0x2E, so it is the lowest byte that gets a stop.
        QTest::newRow("slash sorts after the stop") << QByteArray("in /tmp/") << QByteArray("in /tmp/.");
        QTest::newRow("empty stays empty") << QByteArray("") << QByteArray("");
        QTest::newRow("stop is not doubled") << QByteArray("ends with .") << QByteArray("ends with .");
        QTest::newRow("'!' sorts before the stop") << QByteArray("ends with !") << QByteArray("ends with !");
        // '-' is 0x2D, one below the stop: the highest byte that is left alone without being a
        // stop itself.
        QTest::newRow("'-' sorts before the stop") << QByteArray("ends with -") << QByteArray("ends with -");
        QTest::newRow("blank sorts before the stop") << QByteArray("ends with ") << QByteArray("ends with ");
        // The last byte of a UTF-8 character is at least 0x80: a signed comparison would miss it.
        QTest::newRow("non-ASCII gets a stop") << QByteArray("Degree\xEF\xBC\x9A") << QByteArray("Degree\xEF\xBC\x9A.");
    }

    void fullStop()
    {
        // QFETCH finds a column by the variable's name, so it must match the name and type given
        // to addColumn.
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(WithFullStop(message.toStdString())), shown);
    }

    void exceptionMessage_data()
    {
        // An exception_ptr holds a thrown object of whatever type, so one column serves standard
        // exceptions and a plain int alike.
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QByteArray>("shown");

        QTest::newRow("runtime error") << std::make_exception_ptr(std::runtime_error("Cannot open node file a.txt"))
                                       << QByteArray("Cannot open node file a.txt.");
        // The reader tells the fault alone; the box names the file.
        QTest::newRow("node file fault")
            << std::make_exception_ptr(NodeFileError("a.txt", "line 3: \"x\" is not a whole decimal number"))
            << QByteArray("Node file a.txt: line 3: \"x\" is not a whole decimal number.");
        QTest::newRow("empty message") << std::make_exception_ptr(std::runtime_error("")) << QByteArray("");
        // The text of bad_alloc differs between standard libraries, so the expected value is built
        // from what() instead of being spelled out.
        QTest::newRow("out of memory") << std::make_exception_ptr(std::bad_alloc()) << QByteArray(std::bad_alloc().what()) + '.';
        // An int has no what() to show, so the expected text is empty, without even a stop.
        QTest::newRow("not a standard exception") << std::make_exception_ptr(42) << QByteArray("");
    }

    void exceptionMessage()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(ExceptionMessage(error)), shown);
    }
};

QTEST_APPLESS_MAIN(ErrorMessageTest)
#include "tst_ErrorMessage.moc"
