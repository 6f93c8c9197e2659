#include "gui/dialogs/AboutForm.h"

#include "core/language/Texts.h"
#include "core/shell/SettingsFile.h"
#include "core/shell/SettingsKeys.h"
#include "platform/desktop/Shell.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kProgramName = QStringLiteral("Corvald USB");

QLabel* linkLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    // Plain text, so characters such as "<" in a text read from the settings show as typed instead
    // of being taken for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutDetails AboutDetails::defaults()
{
    AboutDetails details;
    details.makerLines = {QStringLiteral("ul. Przykładowa 1, 00-001 Miasto"),
                          QStringLiteral("tel./fax +48 00 000 00 00"),
                          QStringLiteral("e-mail: biuro@brenik.example")};
    details.makerEmail = QStringLiteral("biuro@brenik.example");
    details.author1 = QStringLiteral("Jan Kowalski");
    details.author2 = QStringLiteral("Anna Nowak");
    details.authorsPage = QUrl(QStringLiteral("https://brenik.example/autorzy"));
    return details;
}

AboutDetails AboutDetails::fromSettings(const SettingsFile& settings)
{
    AboutDetails details = defaults();
    const QString address = SettingsKeys::MakerAddress.read(settings);
    const QString phone = SettingsKeys::MakerPhone.read(settings);
    const QString email = SettingsKeys::MakerEmail.read(settings);
    if (!address.isEmpty())
        details.makerLines[0] = address;
    if (!phone.isEmpty())
        details.makerLines[1] = phone;
    if (!email.isEmpty()) {
        details.makerLines[2] = QStringLiteral("e-mail: ") + email;
        details.makerEmail = email;
    }
    details.author1 = SettingsKeys::Author1.read(settings, details.author1);
    details.author2 = SettingsKeys::Author2.read(settings, details.author2);
    const QString page = SettingsKeys::AuthorsPage.read(settings);
    if (!page.isEmpty())
        details.authorsPage = QUrl(page);
    return details;
}

QString TAboutForm::versionLine(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // Splitting an empty text still yields one empty part, so that case gets past this test and is
    // refused by the number conversion below. The limit of 4 also keeps the loop inside the array.
    if (parts.isEmpty() || parts.size() > 4)
        return {};
    int numbers[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        // Each part has to fit in 16 bits: "1.2.65535" is accepted, "1.2.65536" and "1.2b" are
        // not.
        if (!ok || numbers[i] < 0 || numbers[i] > 0xFFFF)
            return {};
    }
    // Each arg() fills the lowest place marker left, so the program name must not contain one
    // itself, or the first number would land inside it.
    return QStringLiteral("%1 ver. %2.%3.%4.%5 ")
        .arg(kProgramName)
        .arg(numbers[0])
        .arg(numbers[1])
        .arg(numbers[2])
        .arg(numbers[3]);
}

TAboutForm::TAboutForm(const AboutDetails& details, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_details(details)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("O programie"));

    m_labelVer = new QLabel(this);
    m_labelVer->setObjectName(QStringLiteral("LabelVer"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(12);
    bold.setBold(true);
    m_labelVer->setFont(bold);
    m_labelVer->setText(versionLine(QStringLiteral(CORVALD_VERSION)));

    auto* maker = new QGroupBox(QStringLiteral("Brenik System"), this);
    maker->setObjectName(QStringLiteral("Label8"));
    m_brenikLabel = linkLabel(QStringLiteral("BrenikLabel"), QString(), maker);
    m_brenikLabel->setWordWrap(true);
    // Has to come after m_brenikLabel is set, which it writes to, and before the size hint is
    // taken at the end, so that the maker's lines count in the box's size.
    refreshTexts();
    auto* makerLayout = new QVBoxLayout(maker);
    makerLayout->addWidget(m_brenikLabel);

    auto* authors = new QGroupBox(QStringLiteral("Autorzy"), this);
    authors->setObjectName(QStringLiteral("Label3"));
    m_labelAuthor1 = linkLabel(QStringLiteral("LabelAuthor1"), m_details.author1, authors);
    m_labelAuthor2 = linkLabel(QStringLiteral("LabelAuthor2"), m_details.author2, authors);
    auto* authorsLayout = new QHBoxLayout(authors);
    authorsLayout->addWidget(m_labelAuthor1);
    authorsLayout->addWidget(m_labelAuthor2);

    m_buttonOk = new QPushButton(QStringLiteral("&OK"), this);
    m_buttonOk->setObjectName(QStringLiteral("ButtonOk"));
    m_buttonOk->setDefault(true);
    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonOk);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelVer);
    layout->addWidget(maker);
    layout->addWidget(authors);
    layout->addLayout(buttons);

    // QLabel has no clicked signal, so the clicks are caught in eventFilter(). A label added as a
    // link must be listed here and handled there.
    for (QLabel* label : {m_brenikLabel, m_labelAuthor1, m_labelAuthor2})
        label->installEventFilter(this);
    // The designed size is where the box starts; all its lines decide the rest.
    resize(QSize(301, 211).expandedTo(sizeHint()));
}

void TAboutForm::refreshTexts()
{
    // Entry 523 is looked up on each call, so calling this again after a change of language is
    // enough to renew the first line. The other lines come from m_details.
    const QStringList lines = QStringList{Texts::text(523)} + m_details.makerLines;
    m_brenikLabel->setText(lines.join(QLatin1Char('\n')));
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to QMouseEvent holds only for mouse events.
    // Returning true below ends the handling, so the label itself does not see that release.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_brenikLabel) {
            Shell::current().openUrl(QUrl(QStringLiteral("mailto:") + m_details.makerEmail));
            return true;
        }
        if (watched == m_labelAuthor1 || watched == m_labelAuthor2) {
            Shell::current().openUrl(m_details.authorsPage);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
