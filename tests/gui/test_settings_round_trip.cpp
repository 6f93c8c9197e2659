// config.txt through the window: what the options dialog's OK, the toggles
// and the close write, byte for byte, for a fresh store and a full one.
#include <QCheckBox>
#include <QPushButton>

#include "gui/app/MainLayout.h"
#include "gui/events/EventsPage.h"
#include "test_main_form_harness.h"

namespace {

// Every key of the store, in an order of the user's own, with values the
// readers take and values they refuse, a section of another program, a
// line that is no key and the unnamed opacity key.
const char* const FullIn = "[Pilot]\r\n"
                           "=70\r\n"
                           "Nazwa=Brama g\xb3\xf3wna\r\n"
                           "Przycisk1=3\r\n"
                           "Przycisk2=70000\r\n"
                           "Przycisk3=x\r\n"
                           "Przycisk4=8\r\n"
                           "[Obcy]\r\n"
                           "Klucz=Warto\x9c\xe6\r\n"
                           "to nie jest klucz\r\n"
                           "[Interfejs]\r\n"
                           "Zmaksymalizowany=Tak\r\n"
                           "Language=English\r\n"
                           "Zakladka=1\r\n"
                           "Left=-5\r\n"
                           "Top=x\r\n"
                           "Width=900\r\n"
                           "Height=700\r\n"
                           "[Automatyzacja]\r\n"
                           "Autopolaczenie=Nie\r\n"
                           "LadujNastawyEprom=tak\r\n"
                           "OtworzOknoWyszukiwaniaPlikowNastaw=Nie\r\n"
                           "ZapiszZmianyNatychmiast=Nie\r\n"
                           "KopiaOdczytu=Nie\r\n"
                           "NastawyDomyslne=/tmp/nie-ma.qel\r\n"
                           "LadujNastawyDomyslne=Nie\r\n"
                           "PokazZdarzeniaArchiwalne=Nie\r\n"
                           "[Zdarzenia]\r\n"
                           "Rejestracja=Nie\r\n"
                           "PlikZdarzen=/tmp/zdarzenia.txt\r\n"
                           "IloscZdarzen=abc\r\n"
                           "PrzewijajZdarzenia=0\r\n"
                           "[Dzwieki]\r\n"
                           "PlikDzwiekowy=/tmp/dzwiek.wav\r\n"
                           "RodzajDzwieku=2\r\n"
                           "[Drukowanie]\r\n"
                           "CzcionkaNazwa=Arial\r\n"
                           "CzcionkaRozmiar=12\r\n"
                           "[Katalogi]\r\n"
                           "OdczytQel=/tmp/a\r\n"
                           "ZapisQel=/tmp/b\r\n"
                           "[WyszukiwanePliki]\r\n"
                           "0=/tmp/c\r\n"
                           "[Pilot Wirtualny]\r\n"
                           "Left=5\r\n"
                           "Top=6\r\n"
                           "[Aktualizacje]\r\n"
                           "Serwer=http://example.invalid\r\n";
// What the window writes of it.
const char* const FullOut = "[Pilot]\r\n"
                            "=70\r\n"
                            "Nazwa=Brama g\xb3\xf3wna\r\n"
                            "Przycisk1=3\r\n"
                            "Przycisk2=2\r\n"
                            "Przycisk3=4\r\n"
                            "Przycisk4=8\r\n"
                            "\r\n"
                            "[Obcy]\r\n"
                            "Klucz=Warto\x9c\xe6\r\n"
                            "\r\n"
                            "[Interfejs]\r\n"
                            "Zmaksymalizowany=Tak\r\n"
                            "Language=English\r\n"
                            "Zakladka=1\r\n"
                            "Left=-5\r\n"
                            "Top=x\r\n"
                            "Width=900\r\n"
                            "Height=700\r\n"
                            "\r\n"
                            "[Automatyzacja]\r\n"
                            "Autopolaczenie=Nie\r\n"
                            "LadujNastawyEprom=Nie\r\n"
                            "OtworzOknoWyszukiwaniaPlikowNastaw=Nie\r\n"
                            "ZapiszZmianyNatychmiast=Nie\r\n"
                            "KopiaOdczytu=Nie\r\n"
                            "NastawyDomyslne=/tmp/nie-ma.qel\r\n"
                            "LadujNastawyDomyslne=Nie\r\n"
                            "PokazZdarzeniaArchiwalne=Nie\r\n"
                            "\r\n"
                            "[Zdarzenia]\r\n"
                            "Rejestracja=Nie\r\n"
                            "PlikZdarzen=/tmp/zdarzenia.txt\r\n"
                            "IloscZdarzen=5000\r\n"
                            "PrzewijajZdarzenia=1\r\n"
                            "\r\n"
                            "[Dzwieki]\r\n"
                            "PlikDzwiekowy=/tmp/dzwiek.wav\r\n"
                            "RodzajDzwieku=2\r\n"
                            "\r\n"
                            "[Drukowanie]\r\n"
                            "CzcionkaNazwa=Arial\r\n"
                            "CzcionkaRozmiar=12\r\n"
                            "\r\n"
                            "[Katalogi]\r\n"
                            "OdczytQel=/tmp/a\r\n"
                            "ZapisQel=/tmp/b\r\n"
                            "\r\n"
                            "[WyszukiwanePliki]\r\n"
                            "0=/tmp/c\r\n"
                            "\r\n"
                            "[Pilot Wirtualny]\r\n"
                            "Left=5\r\n"
                            "Top=6\r\n"
                            "\r\n"
                            "[Aktualizacje]\r\n"
                            "Serwer=http://example.invalid\r\n"
                            "\r\n";
// A fresh store: the defaults.
const char* const Fresh = "[Interfejs]\r\n"
                          "Zmaksymalizowany=Tak\r\n"
                          "Language=Polski\r\n"
                          "Zakladka=0\r\n"
                          "\r\n"
                          "[Zdarzenia]\r\n"
                          "PlikZdarzen=HOME/Brenik System/Corvald/log.txt\r\n"
                          "Rejestracja=Tak\r\n"
                          "IloscZdarzen=5000\r\n"
                          "PrzewijajZdarzenia=1\r\n"
                          "\r\n"
                          "[Dzwieki]\r\n"
                          "PlikDzwiekowy=\r\n"
                          "RodzajDzwieku=1\r\n"
                          "\r\n"
                          "[Drukowanie]\r\n"
                          "CzcionkaNazwa=\r\n"
                          "CzcionkaRozmiar=\r\n"
                          "\r\n"
                          "[Automatyzacja]\r\n"
                          "Autopolaczenie=Nie\r\n"
                          "LadujNastawyEprom=Tak\r\n"
                          "OtworzOknoWyszukiwaniaPlikowNastaw=Tak\r\n"
                          "NastawyDomyslne=\r\n"
                          "LadujNastawyDomyslne=Nie\r\n"
                          "ZapiszZmianyNatychmiast=Tak\r\n"
                          "KopiaOdczytu=Tak\r\n"
                          "PokazZdarzeniaArchiwalne=Tak\r\n"
                          "\r\n"
                          "[Pilot]\r\n"
                          "Nazwa=Wirtualny pilot\r\n"
                          "Przycisk1=1\r\n"
                          "Przycisk2=2\r\n"
                          "Przycisk3=4\r\n"
                          "Przycisk4=8\r\n"
                          "\r\n";

} // namespace

// Starts a window on a given config.txt, works it as a user would and compares the bytes left in
// the file with the expected ones. Both rows take the same path through roundTrip(), so a new case
// needs only its two byte arrays. The order of sections and keys counts as much as the values: a
// writer that put the keys in an order of its own would fail the full row.
class TestSettingsRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
};

// Each expected text ends every section with a blank line, the last one included, though FullIn
// has none between its sections. Keys already in the store keep their place and missing ones are
// added: the fresh row goes in with one section and one key and comes out with six sections.
void TestSettingsRoundTrip::roundTrip_data()
{
    // Bytes rather than text, because the names in FullIn hold bytes that are not valid UTF-8 and
    // must come back unchanged; a trip through a QString column could alter them.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    // The zoomed window keeps the stored normal geometry, so the figures
    // below do not depend on the screen the test runs on.
    QTest::newRow("fresh") << QByteArray("[Interfejs]\r\nZmaksymalizowany=Tak\r\n") << QByteArray(Fresh);
    // Refused numbers come back as the defaults seen in Fresh: Przycisk2=70000 becomes 2,
    // Przycisk3=x becomes 4 and IloscZdarzen=abc becomes 5000. LadujNastawyEprom=tak becomes Nie,
    // not the default Tak, so the spelling of the word matters. PrzewijajZdarzenia goes in as 0
    // and is expected as 1. The line without an equals sign is dropped, while the unnamed key and
    // the [Obcy] section stay. Top=x stays too, as the geometry of a maximised window is not
    // rewritten.
    QTest::newRow("full") << QByteArray(FullIn) << QByteArray(FullOut);
}

// Three writers touch the same file one after another: the dialog's OK, the toggles and the close.
// The file is read once, after the last of them, so a key spoiled by one step and left alone by
// the next still shows up in the comparison.
void TestSettingsRoundTrip::roundTrip()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    MainFormHarness h;
    // Must come before start(), or the window would not begin from the stored values under test.
    h.writeConfig(stored);
    TMainForm* m = h.start();
    // The options confirmed as they are; both events toggles clicked twice.
    h.dialogs.answerExec([](QDialog* options) { options->findChild<QPushButton*>("ButtonOk")->click(); });
    // The dialog is modal, so trigger() comes back only when the dialog has been answered; that is
    // why the answer is set up first. Nothing is edited in it, so OK confirms what the readers
    // made of the stored values, defaults for refused ones included.
    h.find<QAction>("MenuOptions")->trigger();
    EventsPage* events = m->ui()->eventsPage;
    // The casts give both buttons one type, which the braced list needs before the loop can run
    // over it.
    for (QPushButton* toggle : {static_cast<QPushButton*>(events->ButtonZdarzeniaArchiwalne),
                                static_cast<QPushButton*>(events->ButtonScrollEvents)}) {
        // The second click takes back the first, so PokazZdarzeniaArchiwalne is expected as it
        // was: Nie in the full row, the default Tak in the fresh one.
        toggle->click();
        toggle->click();
    }
    // Closing also saves, so the file is complete only after this. A close that is refused ends
    // the test here.
    QVERIFY(m->close());
    QByteArray got = h.readConfig();
    // The temporary home has a new path on each run, and the default event log lies under it.
    // Putting HOME in its place makes PlikZdarzen comparable with the fixed text in Fresh.
    got.replace(h.home.path().toLocal8Bit(), "HOME");
    // QCOMPARE shortens long values in its report, so on a mismatch the whole file is printed
    // first. Percent encoding keeps odd bytes visible, with 0xB3 shown as %B3, while brackets,
    // equals signs, spaces, slashes and line ends stay readable.
    if (got != written)
        qWarning().noquote() << "written:\n" << QString::fromLatin1(got.toPercentEncoding("[]=\r\n/ "));
    // An exact match, so a lone LF, a missing blank line or a moved key fails as surely as a wrong
    // value.
    QCOMPARE(got, written);
}

// Q_OBJECT stands in a .cpp here, so the moc output has to be included below the class for the
// test to link.
QTEST_MAIN(TestSettingsRoundTrip)
#include "test_settings_round_trip.moc"
