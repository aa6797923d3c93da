/*
 * Qt Test cases for TFlashLabel. They drive the blink cycle by calling OnTimer() directly, so each
 * tick is counted exactly: odd ticks hide the label, even ticks show it again. With a limit above
 * 0, each reappearance is counted, and OnLimitReached fires when the count reaches the limit, then
 * starts again. Host gives a shown window with a neighbouring label, timerOf() reaches the label's
 * own timer, and ticksUntilLimit() measures how many ticks pass before the event. The last case
 * loads the Designer plugin and checks the widget it creates.
 */
#include "flashlabel.h"

#include <QHBoxLayout>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <climits>
#include <memory>

namespace {

// A shown window holding one flashing label, as in a real form.
struct Host
{
    // The window is shown so that isVisible() reflects the label's own blink state. Both labels
    // are children of the window and are deleted with it.
    Host()
    {
        auto *layout = new QHBoxLayout(&window);
        label = new TFlashLabel(&window);
        label->setText(QStringLiteral("闪烁"));
        neighbour = new QLabel(QStringLiteral("旁边"), &window);
        layout->addWidget(label);
        layout->addWidget(neighbour);
        window.resize(300, 60);
        window.show();
    }

    QWidget window;
    TFlashLabel *label;
    QLabel *neighbour;
};

QTimer *timerOf(TFlashLabel *label)
{
    // Only direct children are searched, so this is the label's own timer; null when there is
    // none.
    return label->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
}

// Ticks until OnLimitReached() is emitted; returns the tick (1-based), or 0 when it was not
// emitted within maxTicks.
int ticksUntilLimit(TFlashLabel *label, int maxTicks)
{
    // `fired` lives on this function's stack, so the connection is removed before returning, and
    // later ticks cannot write to it.
    bool fired = false;
    const auto connection = QObject::connect(label, &TFlashLabel::OnLimitReached,
                                             [&fired](TFlashLabel *, bool *) { fired = true; });
    int tick = 0;
    for (int i = 1; i <= maxTicks && !fired; ++i) {
        label->OnTimer();
        tick = i;
    }
    QObject::disconnect(connection);
    return fired ? tick : 0;
}

} // namespace

class TestFlashLabel : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void designerProperties_data();
    void designerProperties();
    void visibilitySequence();
    void childOfUnshownWindow();
    void keepsItsPlaceInLayout();
    void realTimerBlinks();
    void rateChangesInterval();
    void badRateRefused_data();
    void badRateRefused();
    void limitWrapsAndKeepsBlinking_data();
    void limitWrapsAndKeepsBlinking();
    void noHandlerNeverStops();
    void handlerStops_data();
    void handlerStops();
    void disablingShowsLabel_data();
    void disablingShowsLabel();
    void enablingRestartsTimer();
    void changingLimitKeepsCount_data();
    void changingLimitKeepsCount();
    void zeroLimitNeverFires();
    void designModeNeverBlinks();
    void leavingDesignMode_data();
    void leavingDesignMode();
    void designerPlugin();
};

void TestFlashLabel::defaults()
{
    TFlashLabel label;
    QCOMPARE(label.FlashEnabled(), true);
    QCOMPARE(label.FlashRate(), 800);
    QCOMPARE(label.FlashLimit(), 0);
    QCOMPARE(label.isDesignMode(), false);

    // The timer already runs once the label is made, with the default rate as its interval.
    QTimer *timer = timerOf(&label);
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 800);
}

void TestFlashLabel::designerProperties_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("changed");

    QTest::newRow("FlashEnabled") << QByteArray("FlashEnabled") << QVariant(true) << QVariant(false);
    QTest::newRow("FlashRate") << QByteArray("FlashRate") << QVariant(800) << QVariant(250);
    QTest::newRow("FlashLimit") << QByteArray("FlashLimit") << QVariant(0) << QVariant(7);
}

// Designer reads and writes the properties through the meta-object.
void TestFlashLabel::designerProperties()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, changed);

    TFlashLabel label;
    const QMetaObject *meta = label.metaObject();
    const int index = meta->indexOfProperty(name.constData());
    QVERIFY(index >= 0);
    const QMetaProperty property = meta->property(index);
    QVERIFY(property.isReadable());
    QVERIFY(property.isWritable());
    QVERIFY(property.isDesignable());
    // The property's type must match the QVariant's: bool for FlashEnabled, int for the other two.
    QCOMPARE(property.metaType(), initial.metaType());

    QCOMPARE(label.property(name.constData()), initial);
    // A write through the meta-object must reach the setter, as it does when Designer or a form
    // loader sets the property.
    QVERIFY(label.setProperty(name.constData(), changed));
    QCOMPARE(label.property(name.constData()), changed);
}

void TestFlashLabel::visibilitySequence()
{
    Host host;
    TFlashLabel *label = host.label;
    QVERIFY(label->isVisible());

    int limitEvents = 0;
    connect(label, &TFlashLabel::OnLimitReached, [&limitEvents] { ++limitEvents; });

    // Six ticks give three hide-and-show cycles. With the default limit of 0, no event comes.
    const bool expected[] = {false, true, false, true, false, true};
    for (bool visible : expected) {
        label->OnTimer();
        QCOMPARE(label->isVisible(), visible);
        QCOMPARE(label->isHidden(), !visible);
    }
    QCOMPARE(limitEvents, 0);
    QVERIFY(label->FlashEnabled());
    QVERIFY(timerOf(label)->isActive());
}

// Blinking before the window is on screen works on the label's own state, and the window
// then shows the label as the blinking left it.
void TestFlashLabel::childOfUnshownWindow()
{
    QWidget window;
    auto *label = new TFlashLabel(&window);
    // A child of an unshown window is not visible, but it is not hidden either until a tick hides
    // it.
    QVERIFY(!label->isVisible());

    label->OnTimer();
    QVERIFY(label->isHidden());
    window.show();
    // Showing the window does not undo the explicit hide from the first tick.
    QVERIFY(!label->isVisible());

    label->OnTimer();
    QVERIFY(label->isVisible());
    label->OnTimer();
    QVERIFY(!label->isVisible());
}

void TestFlashLabel::keepsItsPlaceInLayout()
{
    Host host;
    // Lets the first show and layout settle before the neighbour's place is taken as the
    // reference.
    QTest::qWait(0);
    host.window.layout()->activate();
    const QRect neighbourBefore = host.neighbour->geometry();

    host.label->OnTimer();
    QVERIFY(host.label->isHidden());
    // Delivers the layout requests that hiding posted, so a change of the neighbour's geometry
    // would show up here.
    QCoreApplication::sendPostedEvents();
    host.window.layout()->activate();
    QCOMPARE(host.neighbour->geometry(), neighbourBefore);
}

void TestFlashLabel::realTimerBlinks()
{
    Host host;
    host.label->SetFlashRate(10);
    // A 10 ms rate blinks well within QTRY_VERIFY's waiting time, while the event loop runs the
    // real timer.
    QTRY_VERIFY(host.label->isHidden());
    QTRY_VERIFY(host.label->isVisible());
}

void TestFlashLabel::rateChangesInterval()
{
    TFlashLabel label;
    label.SetFlashRate(250);
    QCOMPARE(label.FlashRate(), 250);
    QCOMPARE(timerOf(&label)->interval(), 250);
    QVERIFY(timerOf(&label)->isActive());

    // A stopped label takes the new rate when it starts again.
    label.SetFlashEnabled(false);
    label.SetFlashRate(1);
    label.SetFlashEnabled(true);
    QCOMPARE(timerOf(&label)->interval(), 1);
}

void TestFlashLabel::badRateRefused_data()
{
    QTest::addColumn<int>("rate");

    QTest::newRow("zero") << 0;
    QTest::newRow("minus one") << -1;
    QTest::newRow("most negative") << INT_MIN;
}

// A rate of 0 would make the timer fire continuously.
void TestFlashLabel::badRateRefused()
{
    QFETCH(int, rate);

    TFlashLabel label;
    label.SetFlashRate(300);
    // The test fails unless exactly such a warning is emitted, so a refused rate has to warn as
    // well as leave the old rate.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FlashRate"));
    label.SetFlashRate(rate);
    QCOMPARE(label.FlashRate(), 300);
    QCOMPARE(timerOf(&label)->interval(), 300);
    QVERIFY(timerOf(&label)->isActive());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("FlashRate"));
    // The property write itself succeeds; the setter then keeps the old rate.
    QVERIFY(label.setProperty("FlashRate", rate));
    QCOMPARE(label.FlashRate(), 300);
}

void TestFlashLabel::limitWrapsAndKeepsBlinking_data()
{
    QTest::addColumn<int>("limit");

    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("5") << 5;
}

// A handler that leaves *stop alone: the event comes every limit-th reappearance, i.e. every
// 2 * limit ticks, and the label keeps blinking.
void TestFlashLabel::limitWrapsAndKeepsBlinking()
{
    QFETCH(int, limit);

    Host host;
    TFlashLabel *label = host.label;
    label->SetFlashLimit(limit);

    QList<int> firedAt;
    int tick = 0;
    // The event comes while the label is visible, with *stop starting as false.
    connect(label, &TFlashLabel::OnLimitReached, [&](TFlashLabel *sender, bool *stop) {
        QCOMPARE(sender, label);
        QVERIFY(stop);
        QCOMPARE(*stop, false);
        QVERIFY(sender->isVisible());
        firedAt << tick;
    });

    for (tick = 1; tick <= 6 * limit; ++tick)
        label->OnTimer();

    // Limit 3 gives events at ticks 6, 12 and 18.
    QCOMPARE(firedAt, (QList<int>{2 * limit, 4 * limit, 6 * limit}));
    QVERIFY(label->FlashEnabled());
    QVERIFY(timerOf(label)->isActive());
    // After 6 * limit ticks the label is visible, so the blink goes on with a hide.
    label->OnTimer();
    QVERIFY(label->isHidden());
}

void TestFlashLabel::noHandlerNeverStops()
{
    Host host;
    TFlashLabel *label = host.label;
    label->SetFlashLimit(2);
    for (int i = 0; i < 20; ++i)
        label->OnTimer();
    QVERIFY(label->FlashEnabled());
    QVERIFY(timerOf(label)->isActive());
    QVERIFY(label->isVisible());
    // Twenty ticks are ten reappearances, and the tenth ended a count of 2 even without a handler.
    // Tick 21 hides; ticks 22 and 24 bring the two reappearances, so the event comes 3 ticks
    // later.
    label->OnTimer();
    QVERIFY(label->isHidden());

    // The count went on without a handler: a handler connected now sees the event after
    // exactly one limit's worth of reappearances.
    QCOMPARE(ticksUntilLimit(label, 100), 3);
}

void TestFlashLabel::handlerStops_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("stopOnEvent");
    QTest::addColumn<int>("stoppedAtTick");

    // The stopping tick is 2 * limit * stopOnEvent: limit 2 stopped on the third event gives 12.
    QTest::newRow("limit 3, first event") << 3 << 1 << 6;
    QTest::newRow("limit 1, first event") << 1 << 1 << 2;
    QTest::newRow("limit 2, third event") << 2 << 3 << 12;
}

void TestFlashLabel::handlerStops()
{
    QFETCH(int, limit);
    QFETCH(int, stopOnEvent);
    QFETCH(int, stoppedAtTick);

    Host host;
    TFlashLabel *label = host.label;
    label->SetFlashLimit(limit);

    int events = 0;
    connect(label, &TFlashLabel::OnLimitReached, [&](TFlashLabel *, bool *stop) {
        if (++events == stopOnEvent)
            *stop = true;
    });

    int tick = 0;
    // Stopping clears FlashEnabled inside that same tick, which ends the loop; 100 ticks bound it
    // if the handler never stops.
    while (label->FlashEnabled() && tick < 100) {
        label->OnTimer();
        ++tick;
    }
    QCOMPARE(tick, stoppedAtTick);
    QCOMPARE(events, stopOnEvent);
    // A stopped label is left shown, because the event comes on a reappearance.
    QVERIFY(label->isVisible());
    QCOMPARE(label->FlashEnabled(), false);
    QCOMPARE(label->property("FlashEnabled").toBool(), false);
    QVERIFY(!timerOf(label)->isActive());
}

void TestFlashLabel::disablingShowsLabel_data()
{
    QTest::addColumn<int>("ticks");

    QTest::newRow("never ticked") << 0;
    QTest::newRow("hidden") << 1;
    QTest::newRow("shown again") << 2;
    QTest::newRow("hidden again") << 3;
}

void TestFlashLabel::disablingShowsLabel()
{
    QFETCH(int, ticks);

    Host host;
    TFlashLabel *label = host.label;
    // The four rows leave the label in each state before it is disabled: untouched, hidden, shown
    // again, hidden again.
    for (int i = 0; i < ticks; ++i)
        label->OnTimer();

    label->SetFlashEnabled(false);
    QVERIFY(label->isVisible());
    QVERIFY(!timerOf(label)->isActive());
    QCOMPARE(label->FlashEnabled(), false);
}

// Enabling starts the timer but leaves the label as it is until the next tick.
void TestFlashLabel::enablingRestartsTimer()
{
    Host host;
    TFlashLabel *label = host.label;
    label->SetFlashEnabled(false);
    label->SetFlashEnabled(true);
    QVERIFY(timerOf(label)->isActive());
    QVERIFY(label->isVisible());
    label->OnTimer();
    QVERIFY(label->isHidden());

    // Also via the property, as Designer or a form loader would set it.
    QVERIFY(label->setProperty("FlashEnabled", false));
    // Disabling through the property shows the label and stops its timer, just as the setter does.
    QVERIFY(label->isVisible());
    QVERIFY(!timerOf(label)->isActive());
}

void TestFlashLabel::changingLimitKeepsCount_data()
{
    QTest::addColumn<int>("firstLimit");
    QTest::addColumn<int>("appearances");
    QTest::addColumn<int>("secondLimit");
    QTest::addColumn<int>("ticksToEvent");

    // Below the count: fires on the next reappearance (tick 1 hides, tick 2 shows).
    QTest::newRow("lowered below count") << 5 << 3 << 2 << 2;
    // With 3 reappearances counted, limit 3 fires on the next one, the fourth, 2 ticks later.
    QTest::newRow("lowered to count") << 5 << 3 << 3 << 2;
    QTest::newRow("lowered to one above count") << 5 << 3 << 4 << 2;
    // Raised: the count so far still counts.
    QTest::newRow("raised") << 3 << 2 << 4 << 4;
    // Setting the same limit again keeps the count too.
    QTest::newRow("unchanged") << 4 << 1 << 4 << 6;
}

void TestFlashLabel::changingLimitKeepsCount()
{
    QFETCH(int, firstLimit);
    QFETCH(int, appearances);
    QFETCH(int, secondLimit);
    QFETCH(int, ticksToEvent);

    Host host;
    TFlashLabel *label = host.label;
    label->SetFlashLimit(firstLimit);
    // 2 * appearances ticks make that many reappearances, all below firstLimit, so there is no
    // event yet.
    QCOMPARE(ticksUntilLimit(label, 2 * appearances), 0);

    label->SetFlashLimit(secondLimit);
    // The row "raised" has 2 counted, so limit 4 needs two more reappearances: 4 ticks. The row
    // "unchanged" needs 3 more: 6 ticks.
    QCOMPARE(ticksUntilLimit(label, 100), ticksToEvent);
    QVERIFY(label->isVisible());

    // The count starts again after the event.
    QCOMPARE(ticksUntilLimit(label, 100), 2 * secondLimit);
}

void TestFlashLabel::zeroLimitNeverFires()
{
    Host host;
    TFlashLabel *label = host.label;
    QCOMPARE(ticksUntilLimit(label, 50), 0);

    // Reappearances while the limit is 0 are not counted.
    label->SetFlashLimit(2);
    // The count starts from 0 when the limit becomes 2, so the event comes after two
    // reappearances: 4 ticks.
    QCOMPARE(ticksUntilLimit(label, 100), 4);
}

void TestFlashLabel::designModeNeverBlinks()
{
    Host host;
    TFlashLabel *label = host.label;
    label->SetFlashLimit(1);
    int limitEvents = 0;
    connect(label, &TFlashLabel::OnLimitReached, [&limitEvents] { ++limitEvents; });

    label->OnTimer();
    QVERIFY(label->isHidden());

    // Entering design mode shows a hidden label and stops its timer.
    label->setDesignMode(true);
    QVERIFY(label->isDesignMode());
    QVERIFY(label->isVisible());
    QVERIFY(!timerOf(label)->isActive());

    for (int i = 0; i < 5; ++i) {
        label->OnTimer();
        QVERIFY(label->isVisible());
    }
    // Ticks in design mode neither blink nor count, so limit 1 never fires.
    QCOMPARE(limitEvents, 0);

    // Properties are only stored while designing.
    label->SetFlashEnabled(true);
    QVERIFY(!timerOf(label)->isActive());
    label->SetFlashRate(120);
    QCOMPARE(label->FlashRate(), 120);
    QVERIFY(!timerOf(label)->isActive());

    // A timer running by some other way is stopped by its first tick.
    timerOf(label)->start();
    // Each tick in design mode also stops the timer, so a timer started from outside runs at most
    // once.
    label->OnTimer();
    QVERIFY(!timerOf(label)->isActive());
    QVERIFY(label->isVisible());
}

void TestFlashLabel::leavingDesignMode_data()
{
    QTest::addColumn<bool>("enabled");

    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

void TestFlashLabel::leavingDesignMode()
{
    QFETCH(bool, enabled);

    Host host;
    TFlashLabel *label = host.label;
    label->setDesignMode(true);
    label->SetFlashEnabled(enabled);
    label->setDesignMode(false);

    // Leaving design mode starts the timer only when FlashEnabled was set to true while designing.
    QCOMPARE(timerOf(label)->isActive(), enabled);
    QCOMPARE(label->FlashEnabled(), enabled);
    QVERIFY(label->isVisible());
    // A direct tick hides the label even while FlashEnabled is false; only the timer stays
    // stopped.
    label->OnTimer();
    QVERIFY(label->isHidden());
}

void TestFlashLabel::designerPlugin()
{
    QPluginLoader loader(QStringLiteral(ZORVIK_FLASHLABEL_PLUGIN));
    // The plugin's IID is read from its metadata before the library is loaded.
    QCOMPARE(loader.metaData().value(QLatin1String("IID")).toString(),
             QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetInterface"));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));

    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    QVERIFY(plugin);
    QCOMPARE(plugin->group(), QStringLiteral("Samples"));
    QCOMPARE(plugin->name(), QStringLiteral("TFlashLabel"));
    QCOMPARE(plugin->includeFile(), QStringLiteral("flashlabel.h"));
    QVERIFY(!plugin->isContainer());
    QVERIFY(!plugin->icon().isNull());

    // The widget Designer drops on a form: a TFlashLabel with a text.
    QXmlStreamReader xml(plugin->domXml());
    // The first widget element gives the dropped widget's class; any property named text sets
    // hasText.
    QString widgetClass;
    bool hasText = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("widget") && widgetClass.isEmpty())
            widgetClass = xml.attributes().value(QLatin1String("class")).toString();
        if (xml.name() == QLatin1String("property")
            && xml.attributes().value(QLatin1String("name")) == QLatin1String("text"))
            hasText = true;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(widgetClass, plugin->name());
    QVERIFY(hasText);

    QWidget form;
    form.show();
    QWidget *widget = plugin->createWidget(&form);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &form);
    auto *label = qobject_cast<TFlashLabel *>(widget);
    QVERIFY(label);
    widget->show();
    // A widget made by the plugin is already in design mode, so it never blinks on the form.
    QVERIFY(label->isDesignMode());
    QVERIFY(!timerOf(label)->isActive());
    for (int i = 0; i < 3; ++i) {
        label->OnTimer();
        QVERIFY(label->isVisible());
    }
    delete widget;
}

QTEST_MAIN(TestFlashLabel)
#include "tst_flashlabel.moc"
