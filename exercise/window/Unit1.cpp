// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "AideCartilo.h"
#include "BoiteMessage.h"
#include "CadreFocus.h"
#include "CheminAffichable.h"
#include "DossierScores.h"
#include "FichierIni.h"
#include "FondCarte.h"
#include "GenreErreur.h"
#include "NombresLocaux.h"
#include "QuorPlan.h"
#include "Quorscor.h"
#include "RapportErreur.h"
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
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <utility>

namespace {

const QString ThemeDeDepart = QStringLiteral("REPERAGE");
const QString TitreVariante = QStringLiteral("Torpilix");
constexpr int IntervalleDefilement = 500;
// Lines of the mission text that stay in view: the text scrolls until its last lines show.
constexpr int LignesVisiblesMission = 7;
constexpr int NiveauParDefaut = 3;
constexpr int PoliceSystemePixels = 13;
constexpr int PoliceTitrePixels = 21;
constexpr int CodeToucheAide = Qt::Key_F1;

// The marks of the answers, in world units and pixels.
const QColor CouleurMarque(255, 0, 255);
const QColor CouleurAnneau(255, 255, 255);
constexpr double RayonCible = 0.2;
constexpr double BrasCroix = 0.3;
constexpr double BrasCroixLong = 0.35;
constexpr int CrayonEpais = 2;
constexpr int CrayonFin = 1;

// The keyboard cursor: an aiming reticle whose arms leave its centre free, so the click's cross
// drawn on the same point stays visible; a white halo keeps it seen on sea, land and clouds.
const QColor CouleurCurseur(255, 128, 0);
const QColor CouleurHalo(255, 255, 255);
constexpr double BrasCurseurDebut = 0.15;
constexpr double BrasCurseurFin = 0.55;
constexpr int CrayonCurseur = 3;
constexpr int CrayonHalo = 7;
// The label of the right point after a coached skip, in pixels.
constexpr int PoliceEtiquetteSolution = 16;
constexpr int MargeEtiquette = 4;
constexpr int EcartEtiquette = 10;
// The frame that shows the map has the keyboard focus, inside its edge.
constexpr int CadreFocus = 3;

// The teacher's coaching setting in the family's ini file: [Cartilo] Coach=1; off otherwise.
bool CoachingDemande()
{
    return TFichierIni(CheminFichierIni())
               .lireTexte(QStringLiteral("Cartilo"), QStringLiteral("Coach"), QStringLiteral("0"))
               .trimmed() == QLatin1String("1");
}

// The points of the cursor's finest step at the map's edges whose pixel the map shows.
// PointVersPixel puts Xmax one column past the last and Ymax one row above the first, and rounds
// ties to even, so the edges are found by converting, not by formula.
constexpr double GrainCurseur = 0.5;
// More than enough steps to go from a bound to the nearest point shown.
constexpr int PasDeBordMax = 4;

struct TBornesVues
{
    double xmin, xmax, ymin, ymax;
};

TBornesVues BornesVues(const TQuorPlan& plan)
{
    const auto colonne = [&plan](double x) {
        qint16 px = 0, py = 0;
        plan.PointVersPixel(x, 0.0, px, py);
        return int(px);
    };
    const auto rangee = [&plan](double y) {
        qint16 px = 0, py = 0;
        plan.PointVersPixel(0.0, y, px, py);
        return int(py);
    };
    TBornesVues b{std::ceil(plan.Xmin() / GrainCurseur) * GrainCurseur,
                  std::floor(plan.Xmax() / GrainCurseur) * GrainCurseur,
                  std::ceil(plan.Ymin() / GrainCurseur) * GrainCurseur,
                  std::floor(plan.Ymax() / GrainCurseur) * GrainCurseur};
    for (int pas = 0; pas < PasDeBordMax; ++pas) {
        if (colonne(b.xmin) < 0)
            b.xmin += GrainCurseur;
        if (colonne(b.xmax) >= plan.width())
            b.xmax -= GrainCurseur;
        if (rangee(b.ymin) >= plan.height())
            b.ymin += GrainCurseur;
        if (rangee(b.ymax) < 0)
            b.ymax -= GrainCurseur;
    }
    return b;
}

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
      Timer1(new QTimer(this)), m_detenteurScore(*QuorScore1), m_carte(*ui->QuorPlan1),
      m_exercice(m_detenteurScore, m_carte, *this), m_executable(executable),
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
    (new TCadreFocus(this))->Exclure(ui->QuorPlan1);
    ui->QuorPlan1->DefinirFonctionMessage([this](const QString& texte, const QString& titre) {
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

void TForm1::Connecter()
{
    // Every slot catches its own errors: none may unwind through Qt.
    connect(ui->BitBtn1, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn1Click));
    connect(ui->BitBtn2, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn2Click));
    connect(ui->BitBtn3, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn3Click));
    connect(ui->BitBtn4, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn4Click));
    connect(ui->BitBtn5, &QPushButton::clicked, this, EnSurete(this, &TForm1::BitBtn5Click));
    connect(Timer1, &QTimer::timeout, this, EnSurete(this, &TForm1::Timer1Timer));
    connect(ui->QuorPlan1, &TQuorPlan::OnMouseUp, this, EnSurete(this, &TForm1::QuorPlan1MouseUp));
    connect(ui->QuorPlan1, &TQuorPlan::OnPerpareRepere, this,
            EnSurete(this, &TForm1::QuorPlan1PerpareRepere));
    connect(ui->QuorPlan1, &TQuorPlan::OnPaint, this, EnSurete(this, &TForm1::QuorPlan1Paint));
    ui->Edit1->installEventFilter(this);
    ui->QuorPlan1->installEventFilter(this);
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
    m_exercice.DefinirCoaching(CoachingDemande());
    PremierAffichage = true;
    if (!arguments.isEmpty() && m_exercice.LireOptions(arguments.first()))
        ui->Panel5->setText(TitreVariante);
    if (m_exercice.Niveau() == TExercice::PasDeNiveau) {
        MontrerPanneau(ui->Panel8, true);
        ui->ComboBox1->setCurrentIndex(NiveauParDefaut);
    }
    TicsDefilement = 0;
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void TForm1::MontrerPanneau(QWidget* panneau, bool visible)
{
    panneau->setEnabled(visible);
    panneau->setVisible(visible);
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
    if (objet == ui->Edit1 && evenement->type() == QEvent::KeyPress)
        return Edit1KeyPress(static_cast<QKeyEvent*>(evenement));
    if (objet == ui->QuorPlan1 && QuorPlan1Evenement(evenement))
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
        ui->Edit1->insert(QLocale().decimalPoint());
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
    m_exercice.Commencer(ui->ComboBox1->currentIndex(), ui->RadioButton2->isChecked());
    if (niveauChoisiIci)
        MontrerPanneau(ui->Panel8, false);
    MontrerPanneau(m_exercice.ModeLecture() ? ui->Panel9 : ui->Panel6, true);
    // There is no answer box in marking mode: the map takes the keys.
    if (!m_exercice.ModeLecture()) {
        ui->QuorPlan1->setFocusPolicy(Qt::StrongFocus);
        // Down the column, then the map, then the bottom bar.
        setTabOrder(ui->Memo1, ui->QuorPlan1);
        setTabOrder(ui->QuorPlan1, ui->BitBtn1);
    }
    Timer1->start();
    ui->Memo1->setEnabled(true);
    ui->BitBtn4->setEnabled(false);
    m_exercice.QuestionSuivante();
}

void TForm1::BitBtn5Click()
{
    const QPalette normale = ui->Edit1->palette();
    QPalette enVerification = normale;
    enVerification.setColor(QPalette::Text, Qt::red);
    ui->Edit1->setPalette(enVerification);
    bool suite = false;
    {
        const auto retour = qScopeGuard([this, &normale] { ui->Edit1->setPalette(normale); });
        suite = m_exercice.VerifierReponse(ui->Edit1->text());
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
    if (ui->Panel6->isHidden())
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
        ui->QuorPlan1->Rafraichir();
        return false;
    case QEvent::FocusOut:
        ui->QuorPlan1->Rafraichir();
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
    if (ui->Panel6->isHidden())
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
    const TBornesVues bornes = BornesVues(*ui->QuorPlan1);
    m_curseur.DefinirLimites(bornes.xmin, bornes.xmax, bornes.ymin, bornes.ymax);
    ui->QuorPlan1->setAccessibleName(
        NomAccessibleCarte(bornes.xmin, bornes.xmax, bornes.ymin, bornes.ymax));
    MontrerCurseur();
}

void TForm1::DeplacerCurseur(int dx, int dy, bool grand)
{
    m_clavierSurCarte = true;
    m_curseur.Deplacer(dx, dy, grand);
    MontrerCurseur();
    ui->QuorPlan1->Rafraichir();
}

// Exactly what a mouse release on the cursor's pixel does.
void TForm1::RepondreAuCurseur(Qt::KeyboardModifiers shift)
{
    m_clavierSurCarte = true;
    MontrerCurseur();
    qint16 px = 0;
    qint16 py = 0;
    ui->QuorPlan1->PointVersPixel(m_curseur.X(), m_curseur.Y(), px, py);
    QuorPlan1MouseUp(ui->QuorPlan1, Qt::NoButton, shift, px, py);
}

void TForm1::MontrerCurseur()
{
    if (ui->Panel6->isHidden())
        return;
    const QString texte = m_curseur.Texte();
    ui->LabelCurseur->setText(texte);
    ui->LabelCurseur->setVisible(m_clavierSurCarte);
    ui->QuorPlan1->setAccessibleDescription(texte);
}

// While marking mode runs, once the keyboard was used on the map, and as long as the map keeps
// the window's focus (also while a message of the rules is open over it).
bool TForm1::CurseurVisible() const
{
    return m_clavierSurCarte && !ui->Panel6->isHidden() && focusWidget() == ui->QuorPlan1;
}

void TForm1::DessinerAidesClavier(TQuorPlan& plan)
{
    if (!CurseurVisible())
        return;
    QPainter* canevas = plan.Canevas();
    if (canevas && plan.hasFocus()) {
        canevas->setPen(QPen(CouleurHalo, CadreFocus));
        canevas->setBrush(Qt::NoBrush);
        const int marge = CadreFocus / 2;
        canevas->drawRect(plan.rect().adjusted(marge, marge, -marge - 1, -marge - 1));
    }
    TCrayon& crayon = *plan.Crayon();
    const QPen avant = crayon.Stylo();
    const double x = m_curseur.X();
    const double y = m_curseur.Y();
    for (const auto& [couleur, largeur] :
         {std::pair{CouleurHalo, CrayonHalo}, std::pair{CouleurCurseur, CrayonCurseur}}) {
        crayon.setCouleur(couleur);
        crayon.setLargeur(largeur);
        for (const int sens : {-1, 1}) {
            plan.DeplacerVers(x + sens * BrasCurseurDebut, y);
            plan.TracerVers(x + sens * BrasCurseurFin, y);
            plan.DeplacerVers(x, y + sens * BrasCurseurDebut);
            plan.TracerVers(x, y + sens * BrasCurseurFin);
        }
    }
    // The marks that follow are drawn with the pen as the form set it.
    crayon.Assigner(avant);
}

void TForm1::QuorPlan1PerpareRepere(TQuorPlan* sender)
{
    sender->PoserImages(m_imageCarte, CopiesFondCarte(sender->size(), m_imageCarte.size()));
}

void TForm1::QuorPlan1Paint(TQuorPlan*)
{
    TQuorPlan& plan = *ui->QuorPlan1;
    DessinerAidesClavier(plan);
    DessinerMarquesReponse(plan);
    if (m_exercice.SolutionVisible())
        DessinerSolution(plan);
}

void TForm1::DessinerMarquesReponse(TQuorPlan& plan)
{
    if (!m_exercice.MarqueVisible())
        return;
    TCrayon& crayon = *plan.Crayon();
    if (!m_exercice.ModeLecture()) {
        const double x = m_exercice.ClicX();
        const double y = m_exercice.ClicY();
        crayon.setCouleur(CouleurMarque);
        plan.DeplacerVers(x - BrasCroix, y);
        plan.TracerVers(x + BrasCroix, y);
        plan.DeplacerVers(x, y - BrasCroix);
        plan.TracerVers(x, y + BrasCroix);
        return;
    }
    DessinerCible(plan, m_exercice.CibleX(), m_exercice.CibleY());
}

// The target as reading mode marks it: a thick fuchsia ring with a thin white one inside, and a
// cross.
void TForm1::DessinerCible(TQuorPlan& plan, double x, double y)
{
    TCrayon& crayon = *plan.Crayon();
    crayon.setCouleur(CouleurMarque);
    crayon.setLargeur(CrayonEpais);
    plan.Cercle(x, y, RayonCible);
    crayon.setLargeur(CrayonFin);
    crayon.setCouleur(CouleurAnneau);
    plan.Cercle(x, y, RayonCible);
    crayon.setCouleur(CouleurMarque);
    crayon.setLargeur(CrayonEpais);
    plan.DeplacerVers(x - BrasCroix, y);
    plan.TracerVers(x + BrasCroixLong, y);
    plan.DeplacerVers(x, y - BrasCroix);
    plan.TracerVers(x, y + BrasCroixLong);
    crayon.setLargeur(CrayonFin);
}

// A coached skip: the right point with its ring, and its coordinates in a label beside it, kept
// inside the map.
void TForm1::DessinerSolution(TQuorPlan& plan)
{
    const double x = m_exercice.CibleX();
    const double y = m_exercice.CibleY();
    if (!m_exercice.ModeLecture()) {
        const QPen avant = plan.Crayon()->Stylo();
        DessinerCible(plan, x, y);
        plan.Crayon()->Assigner(avant);
    }
    QPainter* canevas = plan.Canevas();
    if (!canevas)
        return;
    canevas->setFont(PoliceSolution());
    const QRect etiquette = EtiquetteSolution();
    canevas->setPen(QPen(CouleurMarque, CrayonEpais));
    canevas->setBrush(CouleurAnneau);
    canevas->drawRect(etiquette);
    canevas->setPen(Qt::black);
    canevas->drawText(etiquette, Qt::AlignCenter, TexteCouple(x, y));
}

QFont TForm1::PoliceSolution() const
{
    QFont police = ui->QuorPlan1->font();
    police.setPixelSize(PoliceEtiquetteSolution);
    police.setBold(true);
    return police;
}

// Where the label of the right point goes on the map: above and to the right of the point,
// moved to its left or below it at the map's right or top edge.
QRect TForm1::EtiquetteSolution() const
{
    const TQuorPlan& plan = *ui->QuorPlan1;
    const QString texte = TexteCouple(m_exercice.CibleX(), m_exercice.CibleY());
    const QSize taille = QFontMetrics(PoliceSolution()).boundingRect(texte).size() +
                         QSize(2 * MargeEtiquette, 2 * MargeEtiquette);
    qint16 px = 0;
    qint16 py = 0;
    plan.PointVersPixel(m_exercice.CibleX(), m_exercice.CibleY(), px, py);
    const QPoint point(px, py);
    QRect etiquette(point + QPoint(EcartEtiquette, -EcartEtiquette - taille.height()), taille);
    if (etiquette.right() >= plan.width())
        etiquette.moveRight(point.x() - EcartEtiquette);
    if (etiquette.top() < 0)
        etiquette.moveTop(point.y() + EcartEtiquette);
    return etiquette;
}

TBoutonPresse TForm1::AfficherBoite(const QString& texte, const QString& titre, TBoutons boutons)
{
    const bool ouiNon = boutons != TBoutons::Ok;
    const QMessageBox::StandardButton reponse = AfficherMessage(
        this, {texte, titre, QMessageBox::NoIcon,
               ouiNon ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, PlacesDesMarques()});
    if (!ouiNon)
        return TBoutonPresse::Ok;
    return reponse == QMessageBox::Yes ? TBoutonPresse::Oui : TBoutonPresse::Non;
}

void TForm1::AfficherAvis(const QString& texte)
{
    AfficherMessage(this, {texte, NomExecutable(m_executable), QMessageBox::NoIcon, QMessageBox::Ok,
                           PlacesDesMarques()});
}

// The marks the pupil is looking at, on the screen: the target in reading mode, the click's
// cross and the place of the target in marking mode.
QList<QRect> TForm1::PlacesDesMarques() const
{
    if (!m_exercice.MarqueVisible())
        return {};
    TQuorPlan& plan = *ui->QuorPlan1;
    const auto autourDe = [&plan](double x, double y) {
        qint16 gauche = 0, haut = 0, droite = 0, bas = 0;
        plan.PointVersPixel(x - BrasCroixLong, y + BrasCroixLong, gauche, haut);
        plan.PointVersPixel(x + BrasCroixLong, y - BrasCroixLong, droite, bas);
        const QRect place = QRect(QPoint(gauche, haut), QPoint(droite, bas)).normalized();
        const QRect vue = place.intersected(plan.rect());
        return vue.isEmpty() ? QRect() : QRect(plan.mapToGlobal(vue.topLeft()), vue.size());
    };
    QList<QRect> places{autourDe(m_exercice.CibleX(), m_exercice.CibleY())};
    if (!m_exercice.ModeLecture())
        places << autourDe(m_exercice.ClicX(), m_exercice.ClicY());
    if (m_exercice.SolutionVisible()) {
        const QRect etiquette = EtiquetteSolution().intersected(plan.rect());
        places << QRect(plan.mapToGlobal(etiquette.topLeft()), etiquette.size());
    }
    places.removeAll(QRect());
    return places;
}

void TForm1::DessinerMarques()
{
    ui->QuorPlan1->Rafraichir();
}

void TForm1::AfficherCoordonnees(const QString& texte)
{
    ui->Label2->setText(texte);
    // The fax reads as one sentence to a screen reader.
    ui->Panel6->setAccessibleDescription(ui->Label1->text().trimmed() + QLatin1Char(' ') + texte);
    // A new question in marking mode: the cursor starts again at the origin, on the map.
    PreparerCurseur();
    ui->QuorPlan1->setFocus();
    ui->QuorPlan1->Rafraichir();
}

void TForm1::ActiverReponse()
{
    ui->Edit1->setFocus();
}

void TForm1::ViderReponse()
{
    ui->Edit1->setText(QString());
}

void TForm1::Fermer()
{
    close();
}
