// What a screen reader reads of every window: names without the mnemonic's
// ampersand, in the built-in texts and after a language file.
#include <QAccessible>
#include <QWidget>

#include "core/language/LanguageFile.h"
#include "core/language/Texts.h"
#include "gui/app/LanguageCommands.h"
#include "test_main_form_harness.h"

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Texts::current() = LanguageFile(); }
    void noNameHoldsTheMnemonic();
};

namespace {

// "window: object" for every widget whose name carries an ampersand, as
// given or as the accessibility bus reads it.
QStringList namesWithAmpersand(const FormRegistry& forms)
{
    QStringList found;
    for (QWidget* window : forms.windows()) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            QString name = w->accessibleName();
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
                name += u'|' + a->text(QAccessible::Name);
            if (name.contains(u'&'))
                found << QStringLiteral("%1: %2 \"%3\"").arg(window->objectName(), w->objectName(), name);
        }
    }
    return found;
}

} // namespace

void TestAccessibleNames::noNameHoldsTheMnemonic()
{
    MainFormHarness h;
    h.start();
    QStringList found = namesWithAmpersand(*h.forms);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QVERIFY(h.main->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/English.lng")));
    found = namesWithAmpersand(*h.forms);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QVERIFY(h.main->language()->LoadLanguageFile(QStringLiteral(CORVALD_BIN_DIR "/Polski.lng")));
    found = namesWithAmpersand(*h.forms);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
