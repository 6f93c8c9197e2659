#pragma once

class QApplication;
class QString;

// The program's entry after Qt is up: the application title, Qt's own texts
// in the program's language, the application context, the windows made from
// it in their start-up order, the main window shown, the event loop.
namespace Application {

// Everything before the first window: names, icon, Qt's own texts in Polish.
void prepare();

// Qt's own dialogs, questions and context menus in the language of the
// locale name ("pl", "en", "de"…); false when Qt has no translation for it
// (its texts then stay English). A language file switches them this way.
bool useQtLanguage(const QString& localeName);

int run(QApplication& app);

} // namespace Application
