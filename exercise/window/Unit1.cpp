// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "AideCartilo.h"
#include "FondCarte.h"
#include "ui_Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <commun/BoiteMessage.h>
#include <commun/CadreFocus.h>
#include <commun/RapportErreur.h>
#include <exercise/rules/GenreErreur.h>
#include <future>
#include <limits>
#include <plane/widget/QuorPlan.h>
#include <scores/dialogs/Quorscor.h>
#include <scores/store/CheminAffichable.h>
#include <scores/store/ReglagesCartilo.h>
#include <utility>

namespace {

const QString ThemeDeDepart = QStringLiteral("REPERAGE");
const QString TitreVariante = QStringLiteral("Torpilix");
constexpr int IntervalleDefilement = 500;
// Lines of the mission text that stay in view: the text scrolls until its last lines show.
constexpr int LignesVisiblesMission = 7;
constexpr int PoliceSystemePixels = 13;
constexpr int PoliceTitrePixels = 21;
constexpr int CodeToucheAide = Qt::Key_F1;

// The map as assistive technologies see it: a picture the pupil works on, not a bare client area.
class TCarteAccessible : public QAccessibleWidget
{
public:
    explicit TCarteAccessible(QWidget* carte) : QAccessibleWidget(carte, QAccessible::Canvas) {}
};

QAccessibleInterface* FabriqueAccessible(const QString& classe, QObject* objet)
{
    if (classe == QLatin1String("TQuorPlan") && objet && objet->isWidgetType())
        return new TCarteAccessible(static_cast<QWidget*>(objet));
    return nullptr;
}

void InstallerAccessibilite()
{
    static const bool installee = [] {
        QAccessible::installFactory(FabriqueAccessible);
        return true;
    }();
    Q_UNUSED(installee);
}

QString NomExecutable(const QString& executable)
{
    return QFileInfo(executable).fileName();
}

} // namespace

// The pictures are compiled into a static library: their registration must be pulled in.
static void ChargerImagesFenetre()
{
    Q_INIT_RESOURCE(main);
}

namespace {
// The pictures of the map and of the parchment.
struct TImagesFenetre
{
    QImage carte;
    QImage parchemin;
};

TImagesFenetre LireImagesFenetre()
{
    return {QImage(QStringLiteral(":/images/planete.bmp")).convertToFormat(QImage::Format_RGB32),
            QImage(QStringLiteral(":/images/parchemin.png"))};
}
} // namespace

// Builds the window's controls; the map picture, of which the window keeps the one decoded copy,
// goes to `carte`.
static std::unique_ptr<Ui::TForm1> CreerControles(QWidget* fenetre, QImage& carte)
{
    ChargerImagesFenetre();
    // Decoded on a worker thread while the controls are built, of which they were the longest
    // part.
    auto images = std::async(std::launch::async, LireImagesFenetre);
    // Before the controls exist, so they are built in it rather than changed afterwards.
    QFont systeme = fenetre->font();
    systeme.setPixelSize(PoliceSystemePixels);
    fenetre->setFont(systeme);
    auto controles = std::make_unique<Ui::TForm1>();
    controles->setupUi(fenetre);
    TImagesFenetre lues = images.get();
    carte = std::move(lues.carte);
    controles->Image2->setPixmap(QPixmap::fromImage(lues.parchemin));
    return controles;
}

TForm1::TForm1(const QStringList& arguments, const QString& executable, QWidget* parent)
    : QWidget(parent), ui(CreerControles(this, m_imageCarte)), QuorScore1(new TQuorScore(this)),
      Timer1(new QTimer(this)), m_detenteurScore(*QuorScore1), m_carte(Carte()),
      m_exercice(m_detenteurScore, m_carte, *this), m_marques(m_exercice, Carte()),
      m_executable(executable),
      // Posted: the identification may run before the event loop has started.
      m_terminer([] {
          QMetaObject::invokeMethod(
              qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
      })
{
    InstallerAccessibilite();
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/cartilo-64.png")));
    AgrandirTitre();
    // The map marks its focus itself, with its keyboard cursor.
    (new TCadreFocus(this))->Exclure(&Carte());
    Carte().DefinirFonctionMessage([this](const QString& texte, const QString& titre) {
        AfficherMessage(this, {texte, titre, QMessageBox::Information, QMessageBox::Ok});
    });
    QuorScore1->setTheme(ThemeDeDepart);
    QuorScore1->setNote(0);
    QuorScore1->setArguments(arguments);
    // The window ends the program itself after any failed identification.
    QuorScore1->setTerminer([] {});
    Timer1->setInterval(IntervalleDefilement);
    Connecter();
    FormCreate(arguments);
}

TForm1::~TForm1() = default;

TQuorPlan& TForm1::Carte() const
{
    return *ui->QuorPlan1;
}

QLineEdit& TForm1::ZoneReponse() const
{
    return *ui->Edit1;
}

QWidget& TForm1::PanneauNiveau() const
{
    return *ui->Panel8;
}

QWidget& TForm1::PanneauCoordonnees() const
{
    return *ui->Panel6;
}

QWidget& TForm1::PanneauReponse() const
{
    return *ui->Panel9;
}

int TForm1::NiveauChoisi() const
{
    return ui->ComboBox1->currentIndex();
}

bool TForm1::LectureChoisie() const
{
    return ui->RadioButton2->isChecked();
}

bool TForm1::MarquageEnCours() const
{
    return !PanneauCoordonnees().isHidden();
}

void TForm1::Connecter()
{
    // Every slot catches its own errors: none may unwind through Qt.
    connect(ui->BitBtn1, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn1Click));
    connect(ui->BitBtn2, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn2Click));
    connect(ui->BitBtn3, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn3Click));
    connect(ui->BitBtn4, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn4Click));
    connect(ui->BitBtn5, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn5Click));
    connect(Timer1, &QTimer::timeout, this, EnSurete(this, &TForm1::Timer1Timer));
    connect(&Carte(), &TQuorPlan::OnMouseUp, this, EnSurete(this, &TForm1::QuorPlan1MouseUp));
    connect(&Carte(), &TQuorPlan::OnPerpareRepere, this,
            EnSurete(this, &TForm1::QuorPlan1PerpareRepere));
    connect(&Carte(), &TQuorPlan::OnPaint, this, EnSurete(this, &TForm1::QuorPlan1Paint));
    ZoneReponse().installEventFilter(this);
    Carte().installEventFilter(this);
    // Key preview: the window sees F1 whichever of its controls has the focus.
    qApp->installEventFilter(this);
}

void TForm1::AgrandirTitre()
{
    QFont titre = ui->Panel5->font();
    titre.setPixelSize(PoliceTitrePixels);
    ui->Panel5->setFont(titre);
}

void TForm1::FormCreate(const QStringList& arguments)
{
    m_exercice.Preparer();
    const TReglagesCartilo reglages = LireReglagesCartilo();
    m_exercice.DefinirCoaching(reglages.coaching);
    PremierAffichage = true;
    if (!arguments.isEmpty() && m_exercice.LireOptions(arguments.first()))
        ui->Panel5->setText(TitreVariante);
    if (m_exercice.Niveau() == TExercice::PasDeNiveau) {
        MontrerPanneau(PanneauNiveau(), true);
        // The list's entries are the levels in order, from level 1.
        ui->ComboBox1->setCurrentIndex(reglages.niveau - 1);
        (reglages.lecture ? ui->RadioButton2 : ui->RadioButton1)->setChecked(true);
    }
    TicsDefilement = 0;
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void TForm1::MontrerPanneau(QWidget& panneau, bool visible)
{
    panneau.setEnabled(visible);
    panneau.setVisible(visible);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ExecuterEnSurete([this] { FormShow(); });
}

void TForm1::FormShow()
{
    if (!PremierAffichage)
        return;
    PremierAffichage = false;
    // Before the window reaches the screen, so an unidentified pupil never sees the exercise.
    Identifier();
}

void TForm1::Identifier()
{
    bool identifie = false;
    // Whatever stops the identification (cancel, error) ends the program without the close
    // rule and without leaving the exercise in view.
    const auto fin = qScopeGuard([this, &identifie] {
        if (identifie)
            return;
        m_finSansRegle = true;
        // Called while the window is being shown: it must not reach the screen at all.
        setAttribute(Qt::WA_DontShowOnScreen);
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
        m_terminer();
    });
    // An error is reported before the end: once the program is told to end, no box opens.
    ExecuterEnSurete([this, &identifie] { identifie = QuorScore1->Identifier(); });
    if (identifie)
        ui->Panel1->setText(QuorScore1->Nom() + QLatin1Char(' ') + QuorScore1->Prenom() +
                            QLatin1Char(' ') + QuorScore1->Classe() + QStringLiteral("   "));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_finSansRegle) {
        event->accept();
        return;
    }
    // Refused until the rule allows it, so an error while recording leaves the window open.
    event->ignore();
    ExecuterEnSurete([this, event] {
        if (m_exercice.Quitter())
            event->accept();
    });
}

bool TForm1::eventFilter(QObject* objet, QEvent* evenement)
{
    // An event whose handling failed goes no further.
    bool filtre = true;
    ExecuterEnSurete([&] { filtre = FiltrerEvenement(objet, evenement); });
    return filtre;
}

bool TForm1::FiltrerEvenement(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::KeyPress &&
        EntreeRepetee(objet, static_cast<QKeyEvent*>(evenement)))
        return true;
    if (objet == &ZoneReponse() && evenement->type() == QEvent::KeyPress)
        return Edit1KeyPress(static_cast<QKeyEvent*>(evenement));
    if (objet == &Carte() && QuorPlan1Evenement(evenement))
        return true;
    if (evenement->type() == QEvent::KeyRelease)
        return FormKeyUp(objet, static_cast<QKeyEvent*>(evenement));
    return QWidget::eventFilter(objet, evenement);
}

// An Enter held down counts once: its repeats would judge the same answer again and again, or
// close the message it has just opened before the pupil could read it.
bool TForm1::EntreeRepetee(QObject* objet, QKeyEvent* touche) const
{
    auto* controle = qobject_cast<QWidget*>(objet);
    const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
    if (!entree || !touche->isAutoRepeat() || !controle)
        return false;
    const QWidget* fenetre = controle->window();
    return fenetre == this || fenetre->parentWidget() == this;
}

bool TForm1::FormKeyUp(QObject* objet, QKeyEvent* touche)
{
    auto* controle = qobject_cast<QWidget*>(objet);
    if (touche->key() != CodeToucheAide || touche->isAutoRepeat() || !controle ||
        controle->window() != this)
        return false;
    BitBtn3Click();
    return true;
}

bool TForm1::Edit1KeyPress(QKeyEvent* touche)
{
    if (touche->text() == QStringLiteral(".")) {
        // The rules read the locale's separator; "." is what most keypads give.
        ZoneReponse().insert(QLocale().decimalPoint());
        return true;
    }
    if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        BitBtn5Click();
        return true;
    }
    return false;
}

void TForm1::BitBtn1Click()
{
    close();
}

void TForm1::BitBtn2Click()
{
    QuorScore1->AfficherScore();
}

void TForm1::BitBtn3Click()
{
    if (m_fichierAide.isEmpty())
        m_fichierAide = NomFichierAide(m_executable);
    const QString fichier = TrouverFichierAide(m_fichierAide, DossiersAide(m_executable));
    if (!m_aide)
        m_aide = new TAideFenetre(this);
    if (fichier.isEmpty() || !m_aide->Ouvrir(fichier)) {
        AfficherMessage(this, {QStringLiteral("Le fichier d'aide « %1 » est introuvable.\n"
                                              "Il doit se trouver à côté du programme, dans %2,\n"
                                              "ou dans le dossier des données de Cartilo.")
                                   .arg(CheminAffichable(QFileInfo(m_fichierAide).fileName()),
                                        CheminAffichable(QFileInfo(m_fichierAide).absolutePath())),
                               QStringLiteral("Aide"), QMessageBox::Information, QMessageBox::Ok});
        return;
    }
    m_aide->show();
    m_aide->raise();
    m_aide->activateWindow();
}

void TForm1::BitBtn4Click()
{
    const bool niveauChoisiIci = m_exercice.Niveau() == TExercice::PasDeNiveau;
    m_exercice.Commencer(NiveauChoisi(), LectureChoisie());
    if (niveauChoisiIci)
        MontrerPanneau(PanneauNiveau(), false);
    MontrerPanneau(m_exercice.ModeLecture() ? PanneauReponse() : PanneauCoordonnees(), true);
    // There is no answer box in marking mode: the map takes the keys.
    if (!m_exercice.ModeLecture()) {
        Carte().setFocusPolicy(Qt::StrongFocus);
        // Down the column, then the map, then the bottom bar.
        setTabOrder(ui->Memo1, &Carte());
        setTabOrder(&Carte(), ui->BitBtn1);
    }
    Timer1->start();
    ui->Memo1->setEnabled(true);
    ui->BitBtn4->setEnabled(false);
    m_exercice.QuestionSuivante();
}

void TForm1::BitBtn5Click()
{
    const QPalette normale = ZoneReponse().palette();
    QPalette enVerification = normale;
    enVerification.setColor(QPalette::Text, Qt::red);
    ZoneReponse().setPalette(enVerification);
    bool suite = false;
    {
        const auto retour = qScopeGuard([this, &normale] { ZoneReponse().setPalette(normale); });
        suite = m_exercice.VerifierReponse(ZoneReponse().text());
    }
    if (suite)
        m_exercice.QuestionSuivante();
    else // the send button took the focus: the pupil corrects the answer straight away
        ActiverReponse();
}

void TForm1::Timer1Timer()
{
    QScrollBar* barre = ui->Memo1->verticalScrollBar();
    QMetaObject::invokeMethod(
        barre, [barre] { barre->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
        Qt::QueuedConnection);
    ++TicsDefilement;
    if (ui->Memo1->document()->blockCount() - LignesVisiblesMission < TicsDefilement)
        Timer1->stop();
}

void TForm1::QuorPlan1MouseUp(TQuorPlan*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    if (!MarquageEnCours())
        return;
    const auto pixel = [](int v) {
        return qint16(std::clamp<int>(v, std::numeric_limits<qint16>::min(),
                                      std::numeric_limits<qint16>::max()));
    };
    if (m_exercice.VerifierClic(pixel(x), pixel(y)))
        m_exercice.QuestionSuivante();
}

bool TForm1::QuorPlan1Evenement(QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::KeyPress:
        return QuorPlan1KeyDown(static_cast<QKeyEvent*>(evenement));
    case QEvent::FocusIn:
        if (const auto raison = static_cast<QFocusEvent*>(evenement)->reason();
            raison == Qt::TabFocusReason || raison == Qt::BacktabFocusReason) {
            m_clavierSurCarte = true;
            MontrerCurseur();
        }
        Carte().Rafraichir();
        return false;
    case QEvent::FocusOut:
        Carte().Rafraichir();
        return false;
    case QEvent::Resize:
        // Once the map has derived its new bounds from its size.
        QMetaObject::invokeMethod(this, &TForm1::BornerCurseur, Qt::QueuedConnection);
        return false;
    default:
        return false;
    }
}

// Marking from the keyboard: the arrows move the cursor, Enter or Space answers where it is.
bool TForm1::QuorPlan1KeyDown(QKeyEvent* touche)
{
    if (!MarquageEnCours())
        return false;
    const bool grand = touche->modifiers().testFlag(Qt::ShiftModifier);
    switch (touche->key()) {
    case Qt::Key_Left:
        DeplacerCurseur(-1, 0, grand);
        return true;
    case Qt::Key_Right:
        DeplacerCurseur(1, 0, grand);
        return true;
    case Qt::Key_Up:
        DeplacerCurseur(0, 1, grand);
        return true;
    case Qt::Key_Down:
        DeplacerCurseur(0, -1, grand);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A key held down answers once, as a mouse button does.
        if (!touche->isAutoRepeat())
            RepondreAuCurseur(touche->modifiers());
        return true;
    default:
        return false;
    }
}

void TForm1::PreparerCurseur()
{
    m_curseur.DefinirPas(PasDuNiveau(m_exercice.Niveau()));
    BornerCurseur();
    MontrerCurseur();
}

// The cursor reaches the points whose pixel the map shows, and the map is named after them.
void TForm1::BornerCurseur()
{
    const TQuorPlan& carte = Carte();
    const TBornesMonde bornes =
        BornesVues(m_carte, {carte.Xmin(), carte.Xmax(), carte.Ymin(), carte.Ymax()}, carte.width(),
                   carte.height());
    m_curseur.DefinirLimites(bornes.xmin, bornes.xmax, bornes.ymin, bornes.ymax);
    Carte().setAccessibleName(
        NomAccessibleCarte(bornes.xmin, bornes.xmax, bornes.ymin, bornes.ymax));
    MontrerCurseur();
}

void TForm1::DeplacerCurseur(int dx, int dy, bool grand)
{
    m_clavierSurCarte = true;
    m_curseur.Deplacer(dx, dy, grand);
    MontrerCurseur();
    Carte().Rafraichir();
}

// Exactly what a mouse release on the cursor's pixel does.
void TForm1::RepondreAuCurseur(Qt::KeyboardModifiers shift)
{
    m_clavierSurCarte = true;
    MontrerCurseur();
    qint16 px = 0;
    qint16 py = 0;
    Carte().PointVersPixel(m_curseur.X(), m_curseur.Y(), px, py);
    QuorPlan1MouseUp(&Carte(), Qt::NoButton, shift, px, py);
}

void TForm1::MontrerCurseur()
{
    if (!MarquageEnCours())
        return;
    const QString texte = m_curseur.Texte();
    ui->LabelCurseur->setText(texte);
    ui->LabelCurseur->setVisible(m_clavierSurCarte);
    Carte().setAccessibleDescription(texte);
}

// While marking mode runs, once the keyboard was used on the map, and as long as the map keeps
// the window's focus (also while a message of the rules is open over it).
bool TForm1::CurseurVisible() const
{
    return m_clavierSurCarte && MarquageEnCours() && focusWidget() == &Carte();
}

void TForm1::QuorPlan1PerpareRepere(TQuorPlan* sender)
{
    sender->PoserImages(m_imageCarte, CopiesFondCarte(sender->size(), m_imageCarte.size()));
}

void TForm1::QuorPlan1Paint(TQuorPlan*)
{
    if (CurseurVisible())
        m_marques.DessinerCurseur(m_curseur);
    m_marques.DessinerMarques();
}

TBoutonPresse TForm1::AfficherBoite(const QString& texte, const QString& titre, TBoutons boutons)
{
    const bool ouiNon = boutons != TBoutons::Ok;
    const QMessageBox::StandardButton reponse = AfficherMessage(
        this, {texte, titre, QMessageBox::NoIcon,
               ouiNon ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, m_marques.Places()});
    if (!ouiNon)
        return TBoutonPresse::Ok;
    return reponse == QMessageBox::Yes ? TBoutonPresse::Oui : TBoutonPresse::Non;
}

void TForm1::AfficherAvis(const QString& texte)
{
    AfficherMessage(this, {texte, NomExecutable(m_executable), QMessageBox::NoIcon, QMessageBox::Ok,
                           m_marques.Places()});
}

void TForm1::DessinerMarques()
{
    Carte().Rafraichir();
}

void TForm1::AfficherCoordonnees(const QString& texte)
{
    ui->Label2->setText(texte);
    // The fax reads as one sentence to a screen reader.
    PanneauCoordonnees().setAccessibleDescription(ui->Label1->text().trimmed() + QLatin1Char(' ') +
                                                  texte);
    // A new question in marking mode: the cursor starts again at the origin, on the map.
    PreparerCurseur();
    Carte().setFocus();
    Carte().Rafraichir();
}

void TForm1::ActiverReponse()
{
    ZoneReponse().setFocus();
}

void TForm1::ViderReponse()
{
    ZoneReponse().setText(QString());
}

void TForm1::Fermer()
{
    close();
}
