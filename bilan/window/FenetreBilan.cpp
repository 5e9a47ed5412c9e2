// SPDX-License-Identifier: GPL-3.0-or-later
#include "FenetreBilan.h"

#include "DetailEleve.h"
#include "DialogueArchives.h"
#include "DialogueCartes.h"
#include "DialogueClasse.h"
#include "DialogueCorrection.h"
#include "DialogueFusion.h"
#include "DialogueImport.h"
#include "DialogueReglages.h"
#include "ui_FenetreBilan.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTime>
#include <algorithm>
#include <bilan/fiches/ImpressionFiches.h>
#include <bilan/fiches/ImpressionParents.h>
#include <bilan/fiches/ProductionFiches.h>
#include <bilan/model/BilanImprimable.h>
#include <bilan/model/ErreursClasse.h>
#include <bilan/model/ExportCsv.h>
#include <bilan/model/FiltreClasse.h>
#include <bilan/model/FormatBilan.h>
#include <bilan/model/ModeleClasse.h>
#include <bilan/model/ModeleErreurs.h>
#include <bilan/model/SuiviDossier.h>
#include <bilan/model/SyntheseThemes.h>
#include <bilan/model/TraceBilan.h>
#include <commun/DialoguesFichiers.h>
#include <commun/RapportErreur.h>
#include <scores/store/CheminAffichable.h>
#include <scores/store/TraceFichiers.h>

namespace {
// Shows the pupils of a scores folder and starts the exports, prints and changes made from them.
// m_suivi reads the folder into m_modele, m_filtre keeps the rows that match the search and the
// class, and the table, the theme summary, the errors and the exports take their pupils from
// m_filtre. Questions to the teacher go through m_dialogues, so they can be replaced. The dialogs
// that change pupils' files do not touch the model: the window asks m_suivi to read the folder
// again, and the views follow from its signals.
const QString TitreCsv = QStringLiteral("Exporter en CSV");
const QString TitrePdf = QStringLiteral("Enregistrer en PDF");
const QString TitreImprimer = QStringLiteral("Imprimer le bilan");
const QString TitreFiches = QStringLiteral("Fiches d'exercices");
const QString TitreParents = QStringLiteral("Page pour les parents");
constexpr int LignesParCellule = 2;
constexpr int MargeCellule = 8;
// Ten seconds, in the milliseconds that showMessage() expects.
constexpr int MessageEtatMs = 10000;
// What the window takes of the screen at most when it opens, leaving room for its frame.
constexpr qreal ProportionEcranMax = 0.9;
// The share of the error tab's height that the groups of need take at most.
constexpr qreal PartBasMax = 0.4;
// Rows of the class table in view before the unreadable files below it have theirs, even on an
// 800x600 screen; and the unreadable files in view before their list scrolls.
constexpr int LignesClasseVoulues = 10;
constexpr int LignesIllisiblesAuPlus = 3;
// Above and below a class table cell's two lines.
constexpr int MargeVerticaleCellule = 2;

// The widest texts of a theme's cell, one per line.
const QStringList LignesLesPlusLarges = {QStringLiteral("✘ 100 · 99 essais"),
                                         QStringLiteral("✘ 100 abandonnée"),
                                         QStringLiteral("max 100 · 00/00/00")};
// Rows of each table that stay in view however small the window.
constexpr int LignesVisiblesAuMoins = 4;

// The widest of the lines in pixels, for a cell that shows them one above the other; 0 for an
// empty list.
int largeurDesLignes(const QFontMetrics& mesure, const QStringList& lignes)
{
    int largeur = 0;
    for (const QString& ligne : lignes)
        largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
    return largeur;
}

// The height of a table's header and `lignes` rows of its default height.
int hauteurPour(const QTableView& table, int lignes)
{
    // Uses the default row height, so it has to be called after setDefaultSectionSize(). With a
    // header of 24 pixels, rows of 32 and a frame of 1, four rows need 24 + 128 + 2 = 154.
    return table.horizontalHeader()->sizeHint().height() +
           lignes * table.verticalHeader()->defaultSectionSize() + 2 * table.frameWidth();
}

TDialoguesBilan dialoguesStandard()
{
    TDialoguesBilan dialogues;
    dialogues.choisirDossier = [](QWidget* parent, const QString& depart) {
        return ChoisirDossierExistant(parent, QStringLiteral("Choisir le dossier des scores"),
                                      depart);
    };
    dialogues.choisirFichier = [](QWidget* parent, const QString& titre, const QString& proposition,
                                  const QString& filtre) {
        return ChoisirFichierAEnregistrer(parent, titre, proposition, filtre);
    };
    dialogues.choisirImprimante = [](QWidget* parent, QPrinter& imprimante) {
        // The dialog works on the caller's printer: what the teacher picks is already in
        // `imprimante` when this returns true.
        QPrintDialog dialogue(&imprimante, parent);
        dialogue.setWindowTitle(TitreImprimer);
        return dialogue.exec() == QDialog::Accepted;
    };
    dialogues.choisirFiches = [](QWidget* parent, int affiches,
                                 bool selection) -> std::optional<TChoixFiches> {
        TDialogueFiches dialogue(affiches, selection, parent);
        // Nothing comes back on a cancel, so the caller can tell it from a choice left at its
        // defaults.
        if (dialogue.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogue.choix();
    };
    dialogues.message = AfficherMessage;
    dialogues.choisirListe = [](QWidget* parent) {
        return ChoisirFichierAOuvrir(
            parent, QStringLiteral("Importer une liste d'élèves"), QString(),
            QStringLiteral(
                "Listes d'élèves (*.csv *.CSV *.txt *.xml *.XML);;Tous les fichiers (*)"));
    };
    // The one place where the window's own dialogs are run: a replacement can act on the dialog
    // and return a result without showing it.
    dialogues.executer = [](QDialog& dialogue) { return dialogue.exec(); };
    return dialogues;
}
} // namespace

TDialoguesBilan TDialoguesBilan::standard()
{
    return dialoguesStandard();
}

// The window's icon is compiled into this static library: its registration must be pulled in.
// At file scope: Q_INIT_RESOURCE declares its function in the enclosing namespace.
static void ChargerIconeBilan()
{
    Q_INIT_RESOURCE(bilan);
}

// m_filtre and m_suivi are built on *m_modele, so m_modele must be declared before them: members
// are built in the order of their declaration, not of this list. The body prepares the tables and
// lists first, then connects the signals, and opens the folder last.
TFenetreBilan::TFenetreBilan(const QString& dossier, TDialoguesBilan dialogues, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::FenetreBilan>()),
      m_dialogues(std::move(dialogues)), m_modele(std::make_unique<TModeleClasse>()),
      m_filtre(std::make_unique<TFiltreClasse>(*m_modele)),
      m_synthese(std::make_unique<TModeleSynthese>()),
      m_suivi(std::make_unique<TSuiviDossier>(*m_modele)),
      m_erreurs(std::make_unique<TModeleErreurs>()),
      m_triErreurs(std::make_unique<QSortFilterProxyModel>())
{
    ui->setupUi(this);
    ChargerIconeBilan();
    // After ChargerIconeBilan(): the «:/bilan» paths cannot be found before their resource is
    // registered.
    QIcon icone(QStringLiteral(":/bilan/cartilo-bilan.png"));
    icone.addFile(QStringLiteral(":/bilan/cartilo-bilan-64.png"));
    setWindowIcon(icone);
    // The form writes the pass mark as %1.
    ui->Legende->setText(ui->Legende->text().arg(NoteDeReussite));
    ui->TableSynthese->setAccessibleName(ui->TableSynthese->accessibleName().arg(NoteDeReussite));
    preparerTable();
    preparerErreurs();
    // This entry stays at index 0: actualiserClasses() rebuilds the list from index 1 on and comes
    // back here when the chosen class is gone.
    ui->ComboClasse->addItem(QStringLiteral("Toutes les classes"), QString());
    // Each entry carries its TPeriode as an int, which periode() casts back. The list is filled
    // and set before its signal is connected, so choisirPeriode() does not run during the
    // construction.
    for (const TPeriode periode :
         {TPeriode::Semaine, TPeriode::Mois, TPeriode::Rentree, TPeriode::Tout})
        ui->ComboPeriode->addItem(NomPeriode(periode), int(periode));
    ui->ComboPeriode->setCurrentIndex(ui->ComboPeriode->findData(int(TPeriode::Tout)));

    // Every handler stops at its own boundary: nothing may unwind through Qt.
    connect(ui->BoutonDossier, &QPushButton::clicked, this,
            EnSurete(this, &TFenetreBilan::choisirDossier));
    connect(ui->BoutonEleve, &QPushButton::clicked, this,
            EnSurete(this, &TFenetreBilan::voirEleve));
    connect(ui->BoutonCsv, &QPushButton::clicked, this,
            EnSurete(this, &TFenetreBilan::exporterCsv));
    connect(ui->BoutonImprimer, &QPushButton::clicked, this,
            EnSurete(this, &TFenetreBilan::imprimer));
    connect(ui->BoutonPdf, &QPushButton::clicked, this,
            EnSurete(this, &TFenetreBilan::enregistrerPdf));
    // The button opens a menu of its two actions, so the handlers are connected to the actions and
    // not to a click.
    auto* aImprimer = new QMenu(ui->BoutonFiches);
    aImprimer->addAction(ui->ActionFiches);
    aImprimer->addAction(ui->ActionParents);
    ui->BoutonFiches->setMenu(aImprimer);
    connect(ui->ActionFiches, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::fichesExercices));
    connect(ui->ActionParents, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::pagesParents));
    connect(ui->ActionImporter, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::importerListe));
    connect(ui->ActionCartes, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::imprimerCartes));
    connect(ui->ActionCorriger, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::corrigerEleve));
    connect(ui->ActionClasse, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::renommerClasse));
    connect(ui->ActionFusionner, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::fusionnerEleves));
    connect(ui->ActionArchiver, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::archiverEleve));
    connect(ui->ActionArchives, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::voirArchives));
    connect(ui->ActionReglages, &QAction::triggered, this,
            EnSurete(this, &TFenetreBilan::reglerClasse));
    connect(ui->BoutonFermer, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->TableClasse, &QAbstractItemView::activated, this,
            EnSurete(this, &TFenetreBilan::ouvrirDetail));
    // m_filtre is the context of this connection, which therefore ends with it.
    connect(ui->EditRecherche, &QLineEdit::textChanged, m_filtre.get(),
            EnSurete(m_filtre.get(), &TFiltreClasse::definirRecherche));
    connect(ui->ComboClasse, &QComboBox::currentIndexChanged, this, EnSurete([this] {
                m_filtre->definirClasse(ui->ComboClasse->currentData().toString());
            }));
    connect(ui->ComboPeriode, &QComboBox::currentIndexChanged, this,
            EnSurete(this, &TFenetreBilan::choisirPeriode));
    connect(m_modele.get(), &TModeleClasse::classesChangees, this,
            EnSurete(this, &TFenetreBilan::actualiserClasses));
    connect(m_suivi.get(), &TSuiviDossier::actualise, this,
            EnSurete(this, &TFenetreBilan::apresActualisation));
    // Once per folder, when it has been read: later readings keep the widths the teacher set.
    connect(m_suivi.get(), &TSuiviDossier::dossierLu, this, EnSurete([this] {
                for (const int colonne : {TModeleClasse::ColonneNom, TModeleClasse::ColonnePrenom,
                                          TModeleClasse::ColonneClasse, TModeleClasse::ColonneCode})
                    ui->TableClasse->resizeColumnToContents(colonne);
            }));
    // The theme rows and the count follow the rows shown, whatever changed them.
    const auto lignesAffichees = EnSurete([this] {
        actualiserSynthese();
        actualiserErreurs();
        actualiserNombre();
    });
    // A change of search, class, order or content reaches the views through these signals of
    // m_filtre, so the code that makes the change need not refresh them itself.
    connect(m_filtre.get(), &QAbstractItemModel::rowsInserted, this, lignesAffichees);
    connect(m_filtre.get(), &QAbstractItemModel::rowsRemoved, this, lignesAffichees);
    connect(m_filtre.get(), &QAbstractItemModel::modelReset, this, lignesAffichees);
    connect(m_filtre.get(), &QAbstractItemModel::layoutChanged, this, lignesAffichees);
    // Changed data leaves the number of rows as it was, so the count is not refreshed here.
    connect(m_filtre.get(), &QAbstractItemModel::dataChanged, this, EnSurete([this] {
                actualiserSynthese();
                actualiserErreurs();
            }));

    // Last, once the signals of m_suivi are connected: a reading that ended before that would not
    // be heard.
    ouvrirDossier(dossier);
}

TFenetreBilan::~TFenetreBilan() = default;

// Sets up the class table, the summary and the list of unreadable files. In each table the model
// comes first, since the columns to be sized exist only with it, and the height of the rows comes
// before the heights that hauteurPour() works out from it.
void TFenetreBilan::preparerTable()
{
    QTableView& table = *ui->TableClasse;
    table.setModel(m_filtre.get());
    table.verticalHeader()->hide();
    const QFontMetrics mesure(table.font());
    // Two lines of text and a small margin: with a line spacing of 15 pixels, a row is 15 * 2 + 2
    // = 32 high.
    table.verticalHeader()->setDefaultSectionSize(mesure.lineSpacing() * LignesParCellule +
                                                  MargeVerticaleCellule);
    QHeaderView& entete = *table.horizontalHeader();
    entete.setSectionsMovable(false);
    entete.setHighlightSections(false);
    // Measured on sample texts and not on the cells: the width is known before any folder is read
    // and does not move with the results.
    const int largeurTheme = largeurDesLignes(mesure, LignesLesPlusLarges) + 2 * MargeCellule;
    for (int theme = 0; theme < NombreThemesCartilo; ++theme)
        entete.resizeSection(TModeleClasse::colonneDuTheme(theme), largeurTheme);
    // The same measure for the columns of the skills, with the margin on both sides.
    const int largeurPosition =
        largeurDesLignes(mesure, {QStringLiteral("partiellement atteint"),
                                  QStringLiteral("00 sur 00 à 76 ou plus")}) +
        2 * MargeCellule;
    for (int competence = 0; competence < NombreCompetences; ++competence)
        entete.resizeSection(TModeleClasse::PremiereColonnePosition + competence, largeurPosition);
    // A code is what the pupil types: never cut.
    entete.setSectionResizeMode(TModeleClasse::ColonneCode, QHeaderView::ResizeToContents);
    // The view passes the sort on to its model, m_filtre, so the exports and the prints that go
    // through its rows can follow the order on screen.
    table.sortByColumn(TModeleClasse::ColonneNom, Qt::AscendingOrder);
    table.setMinimumHeight(hauteurPour(table, LignesVisiblesAuMoins));

    QTableView& synthese = *ui->TableSynthese;
    synthese.setModel(m_synthese.get());
    synthese.verticalHeader()->hide();
    synthese.verticalHeader()->setDefaultSectionSize(mesure.lineSpacing() + MargeCellule);
    synthese.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The height set below shows all the rows, so a vertical bar would only take room from the
    // columns.
    synthese.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    synthese.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its own tab: all eight themes at once, no wider than its columns.
    synthese.setFixedHeight(hauteurPour(synthese, NombreThemesCartilo));
    // length() is the sum of the column widths; the frame counts on both sides.
    synthese.setMinimumWidth(synthese.horizontalHeader()->length() + 2 * synthese.frameWidth());
    ui->GroupeSynthese->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Long reasons scroll sideways rather than end in «…».
    ui->ListeIllisibles->header()->setStretchLastSection(false);
    ui->ListeIllisibles->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->ListeIllisibles->setTextElideMode(Qt::ElideNone);
    // Half the usual margin per row: with a line spacing of 15 pixels, three files take 3 * (15 +
    // 5) = 60 besides the header and the frame.
    const auto hauteurIllisibles = [&](int lignes) {
        return ui->ListeIllisibles->header()->sizeHint().height() +
               lignes * (mesure.lineSpacing() + MargeCellule / 2) +
               2 * ui->ListeIllisibles->frameWidth();
    };
    // At least one file in view, at most three; the maximum leaves room for the horizontal bar,
    // which would otherwise cover the last file.
    ui->ListeIllisibles->setMinimumHeight(hauteurIllisibles(1));
    ui->ListeIllisibles->setMaximumHeight(
        hauteurIllisibles(LignesIllisiblesAuPlus) +
        ui->ListeIllisibles->horizontalScrollBar()->sizeHint().height());
    // The table takes what the window gains.
    ui->Separation->setStretchFactor(0, 1);
    ui->Separation->setStretchFactor(1, 0);
}

// The height the class table is entitled to, with its horizontal bar. repartirSeparation() gives
// it and resizeEvent() checks it: both must use the same figure, or a resize would keep asking for
// a new split.
int TFenetreBilan::hauteurDixLignes() const
{
    const QTableView& table = *ui->TableClasse;
    return hauteurPour(table, LignesClasseVoulues) +
           table.horizontalScrollBar()->sizeHint().height();
}

void TFenetreBilan::repartirSeparation()
{
    // The handle is not part of either pane, and setSizes() expects the panes alone.
    const int hauteur = ui->Separation->height() - ui->Separation->handleWidth();
    // The unreadable files in full when there is room, else what the ten rows leave them.
    const int bas =
        std::min(ui->bas->sizeHint().height(),
                 std::max(ui->bas->minimumSizeHint().height(), hauteur - hauteurDixLignes()));
    ui->Separation->setSizes({hauteur - bas, bas});
}

void TFenetreBilan::preparerErreurs()
{
    // The sort goes through a proxy, so m_erreurs keeps its rows in the order it was given. Rows
    // are compared by RoleTri and not by the text shown.
    m_triErreurs->setSourceModel(m_erreurs.get());
    m_triErreurs->setSortRole(TModeleErreurs::RoleTri);
    QTableView& table = *ui->TableErreurs;
    table.setModel(m_triErreurs.get());
    table.verticalHeader()->hide();
    const QFontMetrics mesure(table.font());
    table.verticalHeader()->setDefaultSectionSize(mesure.lineSpacing() + MargeCellule);
    table.horizontalHeader()->setSectionsMovable(false);
    table.horizontalHeader()->setHighlightSections(false);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table.sortByColumn(TModeleErreurs::ColonneNom, Qt::AscendingOrder);
    table.setMinimumHeight(hauteurPour(table, LignesVisiblesAuMoins));
    // A group and its first pupils stay in view however small the window.
    constexpr int lignesGroupes = 5;
    ui->ListeGroupes->setMinimumHeight(ui->ListeGroupes->header()->sizeHint().height() +
                                       lignesGroupes * (mesure.lineSpacing() + MargeCellule / 2) +
                                       2 * ui->ListeGroupes->frameWidth());
    // The last column would stretch by default; here the names take the room and the counts keep
    // to their width.
    ui->ListeGroupes->header()->setStretchLastSection(false);
    ui->ListeGroupes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->ListeGroupes->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->SeparationErreurs->setStretchFactor(0, 1);
    ui->SeparationErreurs->setStretchFactor(1, 0);
}

// Works out the errors of the pupils shown once, then feeds both the groups and the table with the
// result, so that the two cannot disagree. The tree is rebuilt from nothing: a group the teacher
// had folded is open again afterwards.
void TFenetreBilan::actualiserErreurs()
{
    const QList<TErreursEleve> lignes = ErreursDesEleves(m_filtre->elevesAffiches());
    ui->ListeGroupes->clear();
    for (const TGroupeBesoin& groupe : GroupesDeBesoin(lignes)) {
        // The title counts the pupils of the group, and each child shows one pupil with the number
        // of errors of that kind. The items belong to the tree, whose clear() deletes them.
        auto* titre = new QTreeWidgetItem(
            {QStringLiteral("%1 (%2 élève%3)")
                 .arg(LibelleGenreErreur(groupe.genre))
                 .arg(groupe.eleves.size())
                 .arg(groupe.eleves.size() > 1 ? QStringLiteral("s") : QString())});
        for (const TErreursEleve& eleve : groupe.eleves)
            titre->addChild(new QTreeWidgetItem(
                {QStringLiteral("%1 %2 · %3").arg(eleve.nom, eleve.prenom, eleve.classe),
                 QString::number(eleve.compte(groupe.genre))}));
        ui->ListeGroupes->addTopLevelItem(titre);
    }
    ui->ListeGroupes->expandAll();
    // An empty tree would not say why it is empty: one line states the number of times an error
    // must come back.
    if (ui->ListeGroupes->topLevelItemCount() == 0)
        ui->ListeGroupes->addTopLevelItem(
            new QTreeWidgetItem({QStringLiteral("Aucun élève ne fait encore %1 fois la même erreur")
                                     .arg(MinimumGroupeBesoin)}));
    m_erreurs->definir(lignes);
}

void TFenetreBilan::ouvrirDossier(const QString& dossier)
{
    ui->EditDossier->setText(CheminAffichable(dossier));
    setWindowTitle(CheminAffichable(dossier));
    // The detail shows a pupil of the folder being left.
    if (m_detail)
        m_detail->close();
    // Read off this thread: the table fills once the reading is handed back.
    m_suivi->suivre(dossier);
    // Called without waiting for the signal: the notice about the folder, the unreadable files and
    // the counts then reflect what m_suivi holds at once, and they are refreshed again when the
    // reading ends.
    apresActualisation();
}

// Makes the window wide enough for all the columns when the screen allows it, centres it, then
// shares out the height of both splitters.
void TFenetreBilan::dimensionnerPour(const QRect& ecranDisponible)
{
    const QTableView& table = *ui->TableClasse;
    const QMargins marges = ui->colonne->contentsMargins();
    // The sum of the columns, the frame, the vertical bar and the margins: without the bar's
    // width, the last column would be partly covered once the rows overflow.
    const int largeur = table.horizontalHeader()->length() + 2 * table.frameWidth() +
                        table.verticalScrollBar()->sizeHint().width() + marges.left() +
                        marges.right();
    const QSize voulue(largeur, height());
    // On an available area of 1920 x 1080, the window gets 1728 x 972 at most.
    resize(voulue.boundedTo(ecranDisponible.size() * ProportionEcranMax));
    move(ecranDisponible.center() - rect().center());
    // The splitters' heights follow from the size just set.
    layout()->activate();
    repartirSeparation();
    const int hauteurErreurs = ui->SeparationErreurs->height();
    // For a splitter of 500 pixels, the groups get 200 and the table of errors 300.
    const int groupes = int(hauteurErreurs * PartBasMax);
    ui->SeparationErreurs->setSizes({hauteurErreurs - groupes, groupes});
}

void TFenetreBilan::showEvent(QShowEvent* evenement)
{
    QMainWindow::showEvent(evenement);
    // The splitter has its true height only now.
    if (!evenement->spontaneous())
        ExecuterEnSurete([this] {
            layout()->activate();
            repartirSeparation();
        });
}

void TFenetreBilan::resizeEvent(QResizeEvent* evenement)
{
    QMainWindow::resizeEvent(evenement);
    // A smaller window takes from the unreadable files before it takes the pupils' ten rows.
    ExecuterEnSurete([this] {
        if (ui->TableClasse->height() < hauteurDixLignes())
            repartirSeparation();
    });
}

QString TFenetreBilan::dossier() const
{
    return m_suivi->dossier();
}

// Brings the whole window up to date with what m_suivi holds. Connected to its actualise signal
// and also called by ouvrirDossier(), so it must cope with a table that is still empty.
void TFenetreBilan::apresActualisation()
{
    // A folder that cannot be read is said at the top, not in a box that would come back at
    // each look at a network share that is away.
    ui->BandeauDossier->setText(m_suivi->raisonDossier());
    // Shown only while the folder cannot be read; it goes away by itself once a reading succeeds.
    ui->BandeauDossier->setVisible(!m_suivi->dossierLisible());
    actualiserIllisibles();
    actualiserSynthese();
    actualiserErreurs();
    actualiserNombre();
    const QModelIndex courant = ui->TableClasse->currentIndex();
    // A current pupil is kept as it is; without one, the first row becomes current, so that the
    // actions on a pupil have someone to work on.
    if (!courant.isValid() && m_filtre->rowCount() > 0)
        ui->TableClasse->setCurrentIndex(m_filtre->index(0, 0));
    // The pupil is looked up again by key, since the reading may have replaced it. When it is no
    // longer found, the detail keeps what it last showed.
    if (m_detail)
        if (const TEleve* eleve = m_modele->eleveParCle(m_detail->cle()))
            m_detail->definir(*eleve);
    statusBar()->showMessage(
        QStringLiteral("Lu à %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
        MessageEtatMs);
}

TPeriode TFenetreBilan::periode() const
{
    return TPeriode(ui->ComboPeriode->currentData().toInt());
}

void TFenetreBilan::choisirPeriode()
{
    // Today's date comes from m_dialogues, so the start of the period can be worked out for
    // another day than the real one.
    m_modele->definirDebutPeriode(DebutPeriode(periode(), m_dialogues.aujourdhui()));
    // The detail shows the pupil over the same runs as the table.
    if (m_detail)
        if (const TEleve* eleve = m_modele->eleveParCle(m_detail->cle()))
            m_detail->definir(*eleve);
}

// Rebuilds the list of classes after a reading. Emptying and filling it would move the current
// index several times, and each move would filter the table; the signals are therefore blocked,
// and the filter is set once at the end.
void TFenetreBilan::actualiserClasses()
{
    const QString choisie = ui->ComboClasse->currentData().toString();
    const QSignalBlocker blocage(ui->ComboClasse);
    // Index 0 is left out: it holds «Toutes les classes».
    while (ui->ComboClasse->count() > 1)
        ui->ComboClasse->removeItem(1);
    for (const QString& classe : m_modele->classes())
        ui->ComboClasse->addItem(classe.isEmpty() ? QStringLiteral("(sans classe)") : classe,
                                 classe);
    // The teacher's choice stays while the class still has pupils.
    const int position = ui->ComboClasse->findData(choisie);
    ui->ComboClasse->setCurrentIndex(position < 0 ? 0 : position);
    // Needed because of the blocked signals: without this call, the filter could stay on a class
    // that is no longer in the list.
    m_filtre->definirClasse(ui->ComboClasse->currentData().toString());
}

void TFenetreBilan::actualiserSynthese()
{
    m_synthese->definir(CalculerSynthese(m_filtre->elevesAffiches()));
}

void TFenetreBilan::actualiserIllisibles()
{
    const QList<TFichierIllisible> illisibles = m_suivi->illisibles();
    // Read before clear(), to know afterwards whether the list has just appeared or disappeared.
    const bool avant = ui->ListeIllisibles->topLevelItemCount() > 0;
    ui->ListeIllisibles->clear();
    for (const TFichierIllisible& illisible : illisibles) {
        auto* item = new QTreeWidgetItem({CheminAffichable(illisible.fichier), illisible.raison});
        // Column 1 holds the reason, which can be longer than the pane is wide.
        item->setToolTip(1, illisible.raison);
        ui->ListeIllisibles->addTopLevelItem(item);
    }
    ui->GroupeIllisibles->setTitle(
        illisibles.isEmpty() ? QStringLiteral("Fichiers illisibles : aucun")
                             : QStringLiteral("Fichiers illisibles (%1)").arg(illisibles.size()));
    // None: the title alone says so.
    ui->ListeIllisibles->setVisible(!illisibles.isEmpty());
    // Going from 0 to 2 files redoes the split; going from 2 to 3 does not, so a split the teacher
    // has moved survives the later readings. Before the window is visible this is left to
    // showEvent(), since the heights are not final yet.
    if (avant != !illisibles.isEmpty() && isVisible()) {
        layout()->activate();
        repartirSeparation();
    }
}

void TFenetreBilan::actualiserNombre()
{
    const int affiches = m_filtre->rowCount();
    const int tous = m_modele->rowCount();
    // With 25 pupils, this gives «25 élèves» when they are all shown and «3 élèves sur 25» under a
    // filter. The plural starts at 2, as French has it: «0 élève», «1 élève».
    ui->EtiquetteNombre->setText(
        affiches == tous ? QStringLiteral("%1 élève%2").arg(tous).arg(tous > 1 ? "s" : "")
                         : QStringLiteral("%1 élève%2 sur %3")
                               .arg(affiches)
                               .arg(affiches > 1 ? "s" : "")
                               .arg(tous));
    ui->BoutonEleve->setEnabled(affiches > 0);
}

void TFenetreBilan::choisirDossier()
{
    const QString choisi = m_dialogues.choisirDossier(this, dossier());
    // An empty path means that the teacher cancelled: the current folder stays open.
    if (!choisi.isEmpty())
        ouvrirDossier(choisi);
}

void TFenetreBilan::voirEleve()
{
    QModelIndex index = ui->TableClasse->currentIndex();
    // The button is enabled as soon as a pupil is shown, even when no row is current: the first
    // row is then opened.
    if (!index.isValid() && m_filtre->rowCount() > 0)
        index = m_filtre->index(0, 0);
    if (index.isValid())
        ouvrirDetail(index);
}

// `index` must belong to m_filtre, the model of the table: its rows are not those of m_modele once
// a filter or a sort applies.
void TFenetreBilan::ouvrirDetail(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // One detail window serves for all the pupils. It is placed when it is created, and opening
    // another pupil leaves it where the teacher put it.
    if (!m_detail) {
        m_detail = new TDetailEleve(this);
        // Closing deletes the window, so m_detail has to become null by then: the tests on it in
        // this class rely on that.
        m_detail->setAttribute(Qt::WA_DeleteOnClose);
        if (const QScreen* ecran = screen()) {
            const QRect disponible = ecran->availableGeometry();
            m_detail->resize(m_detail->size().boundedTo(disponible.size() * ProportionEcranMax));
            m_detail->move(disponible.center() - m_detail->rect().center());
        }
    }
    m_detail->definir(m_filtre->eleve(index));
    m_detail->show();
    m_detail->raise();
    m_detail->activateWindow();
}

// Gathers what is printed: the rows shown, in their order, the summary worked out from those same
// rows, and the unreadable files. The pupils are borrowed from the model, not copied, which is why
// imprimerSur() calls this at the moment of drawing, once the printer dialog is closed.
TContenuBilan TFenetreBilan::contenuAffiche() const
{
    TContenuBilan contenu;
    contenu.dossier = dossier();
    contenu.date = QDateTime::currentDateTime();
    contenu.eleves = m_filtre->elevesAffiches();
    contenu.synthese = CalculerSynthese(contenu.eleves);
    contenu.illisibles = m_suivi->illisibles();
    // Says on paper which filters were on: a class and a search give «classe CM1, recherche « dup
    // »». Empty when the whole class is there over the whole time.
    QStringList selection;
    if (!m_filtre->classe().isEmpty())
        selection << QStringLiteral("classe %1").arg(m_filtre->classe());
    if (!m_filtre->recherche().trimmed().isEmpty())
        selection << QStringLiteral("recherche « %1 »").arg(m_filtre->recherche().trimmed());
    if (periode() != TPeriode::Tout)
        selection << QStringLiteral("séances %1").arg(NomPeriode(periode()));
    contenu.selection = selection.join(QStringLiteral(", "));
    return contenu;
}

QString TFenetreBilan::proposition(const QString& extension) const
{
    // Never in the scores folder, which belongs to the register.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Year, month and day in that order, so that the files sort by date in a folder.
    return QDir(documents).filePath(
        QStringLiteral("bilan-classe-%1.%2")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), extension));
}

bool TFenetreBilan::ecrireFichier(const QString& chemin, const QByteArray& octets,
                                  const QString& titre)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(). When one of these
    // steps fails, a file already there under that name keeps its content.
    QSaveFile fichier(chemin);
    // The order matters: each step runs only if the one before succeeded, and a write cut short is
    // not committed.
    if (fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() &&
        fichier.commit()) {
        statusBar()->showMessage(QStringLiteral("Écrit : %1").arg(CheminAffichable(chemin)),
                                 MessageEtatMs);
        return true;
    }
    TracerEchec(traceBilan, QStringLiteral("write (%1)").arg(fichier.errorString()), chemin, 0);
    m_dialogues.message(this, {QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                                   .arg(CheminAffichable(chemin), fichier.errorString()),
                               titre, QMessageBox::Warning, QMessageBox::Ok});
    return false;
}

void TFenetreBilan::exporterCsv()
{
    const QString chemin =
        m_dialogues.choisirFichier(this, TitreCsv, proposition(QStringLiteral("csv")),
                                   QStringLiteral("Tableur, séparateur « ; » (*.csv)"));
    // An empty path is a cancel. The rows are those shown, so the search and the class limit the
    // export as they do the table.
    if (!chemin.isEmpty())
        ecrireFichier(chemin, EcrireCsv(m_filtre->elevesAffiches()), TitreCsv);
}

// Shared by the printer and the PDF, so both give the same pages; what differs is set on
// `imprimante` beforehand.
void TFenetreBilan::imprimerSur(QPrinter& imprimante)
{
    DessinerBilan(imprimante, contenuAffiche());
}

void TFenetreBilan::imprimer()
{
    // Set up before the dialog, which shows these settings and may change them.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(QStringLiteral("Bilan de la classe"));
    // Thirteen columns read best across the page; the teacher may still turn it.
    imprimante.setPageOrientation(QPageLayout::Landscape);
    if (m_dialogues.choisirImprimante(this, imprimante))
        imprimerSur(imprimante);
}

void TFenetreBilan::enregistrerPdf()
{
    const QString chemin = m_dialogues.choisirFichier(
        this, TitrePdf, proposition(QStringLiteral("pdf")), QStringLiteral("Document PDF (*.pdf)"));
    if (chemin.isEmpty())
        return;
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(chemin);
    imprimante.setDocName(QStringLiteral("Bilan de la classe"));
    // No printer dialog is shown for a PDF, so the orientation is fixed here.
    imprimante.setPageOrientation(QPageLayout::Landscape);
    imprimerSur(imprimante);
    if (!QFileInfo(chemin).isFile() || QFileInfo(chemin).size() == 0) {
        m_dialogues.message(
            this,
            {QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(CheminAffichable(chemin)),
             TitrePdf, QMessageBox::Warning, QMessageBox::Ok});
        return;
    }
    statusBar()->showMessage(QStringLiteral("Écrit : %1").arg(CheminAffichable(chemin)),
                             MessageEtatMs);
}

// Asks for the choices, then for the file, and composes the sheets after both answers, so that a
// cancel at either step costs nothing. The seed is settled before the composition, and the status
// bar gives it at the end.
void TFenetreBilan::fichesExercices()
{
    const QModelIndex courant = ui->TableClasse->currentIndex();
    const auto choix = m_dialogues.choisirFiches(this, m_filtre->rowCount(), courant.isValid());
    if (!choix)
        return;
    // Stays empty for sheets without a name, and that empty list is what ComposerFiches() then
    // receives.
    QList<const TEleve*> eleves;
    if (choix->pour == TChoixFiches::TPour::Affiches)
        eleves = m_filtre->elevesAffiches();
    else if (choix->pour == TChoixFiches::TPour::Selection && courant.isValid())
        eleves = {&m_filtre->eleve(courant)};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chemin = m_dialogues.choisirFichier(
        this, TitreFiches,
        QDir(documents).filePath(
            QStringLiteral("fiches-%1.pdf")
                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))),
        QStringLiteral("Document PDF (*.pdf)"));
    if (chemin.isEmpty())
        return;
    // Shared by the two refusals below, so that they have the same title and the same icon.
    const auto refuser = [this](const QString& texte) {
        m_dialogues.message(this, {texte, TitreFiches, QMessageBox::Warning, QMessageBox::Ok});
    };
    // The scores folder belongs to the register: nothing is written there.
    if (DansLeDossier(chemin, dossier())) {
        refuser(QStringLiteral("Les fiches ne s'enregistrent pas dans le dossier des scores : "
                               "choisissez un autre dossier."));
        return;
    }
    TDemandeFiche demande;
    demande.niveau = choix->niveau;
    demande.lecture = choix->lecture;
    demande.questions = choix->questions;
    // Drawn here when the teacher gave none, so the number is known and can be shown: typed into
    // the dialog later, it asks for the same seed.
    demande.graine = choix->graine ? *choix->graine : GraineAuHasard();
    const QList<TFiche> fiches = ComposerFiches(eleves, demande, m_dialogues.aujourdhui());
    QString raison;
    if (!EcrireFichesPdf(chemin, fiches, choix->corrigesALaFin, &raison)) {
        refuser(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                    .arg(CheminAffichable(chemin), raison));
        return;
    }
    // The path goes in last: a «%1» in a folder's name is then not taken for a marker by a later
    // arg().
    statusBar()->showMessage(QStringLiteral("%1 fiche%2 (graine %3) : %4")
                                 .arg(fiches.size())
                                 .arg(fiches.size() > 1 ? QStringLiteral("s") : QString())
                                 .arg(demande.graine)
                                 .arg(CheminAffichable(chemin)),
                             MessageEtatMs);
}

// One PDF for the pupils shown, over the period chosen in the window. Without a pupil it stops
// before asking for a file.
void TFenetreBilan::pagesParents()
{
    const QList<const TEleve*> eleves = m_filtre->elevesAffiches();
    if (eleves.isEmpty())
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString chemin = m_dialogues.choisirFichier(
        this, TitreParents,
        QDir(documents).filePath(
            QStringLiteral("parents-%1.pdf")
                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))),
        QStringLiteral("Document PDF (*.pdf)"));
    if (chemin.isEmpty())
        return;
    const auto refuser = [this](const QString& texte) {
        m_dialogues.message(this, {texte, TitreParents, QMessageBox::Warning, QMessageBox::Ok});
    };
    // The same rule as for the exercise sheets: the scores folder is refused as a destination,
    // before anything is written.
    if (DansLeDossier(chemin, dossier())) {
        refuser(QStringLiteral("Les pages ne s'enregistrent pas dans le dossier des scores : "
                               "choisissez un autre dossier."));
        return;
    }
    QString raison;
    // A failure is reported through the return value, and `raison` completes the message.
    if (!EcrirePagesParentsPdf(chemin, eleves, m_dialogues.aujourdhui(), &raison, periode())) {
        refuser(QStringLiteral("Impossible d'écrire le fichier « %1 » : %2.")
                    .arg(CheminAffichable(chemin), raison));
        return;
    }
    statusBar()->showMessage(QStringLiteral("%1 page%2 pour les parents : %3")
                                 .arg(eleves.size())
                                 .arg(eleves.size() > 1 ? QStringLiteral("s") : QString())
                                 .arg(CheminAffichable(chemin)),
                             MessageEtatMs);
}

// Reads the list and the folder, builds the plan from the two, and lets the dialog show and apply
// it. The files are created inside the dialog, so once it is accepted there is only the new
// reading to ask for and the result to tell.
void TFenetreBilan::importerListe()
{
    const QString liste = m_dialogues.choisirListe(this);
    if (liste.isEmpty())
        return;
    TDialogueImport dialogue(dossier(), liste,
                             TPlanImport(LireFichierListe(liste), LireContenuDossier(dossier())),
                             this);
    // A cancelled preview has written nothing: there is no need to read the folder again.
    if (m_dialogues.executer(dialogue) != QDialog::Accepted)
        return;
    m_suivi->actualiser();
    m_dialogues.message(this,
                        {TexteResultatImport(dialogue.resultat()),
                         QStringLiteral("Importer une liste d'élèves"), QMessageBox::Information});
}

void TFenetreBilan::imprimerCartes()
{
    // Rows of m_filtre, as the table shows them. With 25 pupils shown, one selected row gives 25
    // cards and three selected rows give three.
    QModelIndexList choisies = ui->TableClasse->selectionModel()->selectedRows();
    // One row is only the current pupil: the cards are then those of every pupil shown.
    if (choisies.size() < 2) {
        choisies.clear();
        for (int ligne = 0; ligne < m_filtre->rowCount(); ++ligne)
            choisies << m_filtre->index(ligne, 0);
    }
    QList<TCarteEleve> cartes;
    for (const QModelIndex& index : choisies) {
        const TEleve& eleve = m_filtre->eleve(index);
        cartes << TCarteEleve{eleve.nom, eleve.prenom, eleve.classe, eleve.code};
    }
    TDialogueCartes::TQuestions questions;
    // The dialog asks its questions through these functions, so it goes by the same replaceable
    // dialogs as the window. It passes its own widget as `parent`, which lets the boxes open above
    // it.
    questions.choisirPdf = [this](QWidget* parent) {
        return m_dialogues.choisirFichier(parent, QStringLiteral("Enregistrer les cartes en PDF"),
                                          QDir(dossier()).filePath(QStringLiteral("cartes.pdf")),
                                          QStringLiteral("PDF (*.pdf)"));
    };
    questions.choisirImprimante = m_dialogues.choisirImprimante;
    questions.informer = [this](QWidget* parent, const QString& texte) {
        m_dialogues.message(parent,
                            {texte, QStringLiteral("Cartes de code"), QMessageBox::Warning});
    };
    TDialogueCartes dialogue(cartes, questions, this);
    m_dialogues.executer(dialogue);
}

// Works on the current pupil, and does nothing without one. The identity given to the dialog is
// the one last read, and the correction compares with it to notice a file that has changed since.
void TFenetreBilan::corrigerEleve()
{
    const QModelIndex index = ui->TableClasse->currentIndex();
    if (!index.isValid())
        return;
    const TEleve& eleve = m_filtre->eleve(index);
    TDialogueCorrection dialogue(dossier(), eleve.code, {eleve.nom, eleve.prenom, eleve.classe},
                                 m_dialogues.message, this);
    // Accepted means that the file was written; the table gets the new name from the reading, not
    // from the dialog.
    if (m_dialogues.executer(dialogue) == QDialog::Accepted)
        m_suivi->actualiser();
}

void TFenetreBilan::renommerClasse()
{
    QList<TEleveIdentifie> eleves;
    // Goes through m_modele and not m_filtre: a pupil hidden by the search must be renamed with
    // the class, or the class would be split in two.
    for (int ligne = 0; ligne < m_modele->rowCount(); ++ligne) {
        const TEleve& eleve = m_modele->eleve(ligne);
        eleves << TEleveIdentifie{eleve.code, {eleve.nom, eleve.prenom, eleve.classe}};
    }
    const QModelIndex courant = ui->TableClasse->currentIndex();
    // The class of the filter comes before that of the current pupil. With neither, the name is
    // empty, and the dialog falls back on its first entry when no pupil has it.
    const QString classe = !m_filtre->classe().isEmpty() ? m_filtre->classe()
                           : courant.isValid()           ? m_filtre->eleve(courant).classe
                                                         : QString();
    TDialogueClasse dialogue(dossier(), eleves, classe, m_dialogues.message, this);
    if (m_dialogues.executer(dialogue) == QDialog::Accepted)
        m_suivi->actualiser();
}

void TFenetreBilan::fusionnerEleves()
{
    // Every pupil of the folder: a duplicate may have been typed in another class.
    QList<TEleveIdentifie> eleves;
    for (int ligne = 0; ligne < m_modele->rowCount(); ++ligne) {
        const TEleve& eleve = m_modele->eleve(ligne);
        eleves << TEleveIdentifie{eleve.code, {eleve.nom, eleve.prenom, eleve.classe}};
    }
    // Surname and first name are compared as one text, by the rules of the user's language, so
    // that accented letters take their usual place.
    std::sort(eleves.begin(), eleves.end(), [](const TEleveIdentifie& a, const TEleveIdentifie& b) {
        return QString::localeAwareCompare(a.identite.nom + a.identite.prenom,
                                           b.identite.nom + b.identite.prenom) < 0;
    });
    // The current pupil is kept; another selected pupil is the one merged into it.
    const QModelIndex courant = ui->TableClasse->currentIndex();
    const QString garde = courant.isValid() ? m_filtre->eleve(courant).code : QString();
    QString fusionne;
    // With several other pupils selected, the last one in the selection is taken. With none, the
    // text stays empty and the dialog proposes a likely duplicate.
    for (const QModelIndex& index : ui->TableClasse->selectionModel()->selectedRows())
        if (m_filtre->eleve(index).code != garde)
            fusionne = m_filtre->eleve(index).code;
    TDialogueFusion dialogue(dossier(), eleves, garde, fusionne, m_dialogues.message, this);
    if (m_dialogues.executer(dialogue) == QDialog::Accepted)
        m_suivi->actualiser();
}

void TFenetreBilan::archiverEleve()
{
    const QModelIndex index = ui->TableClasse->currentIndex();
    if (!index.isValid())
        return;
    const TEleve& eleve = m_filtre->eleve(index);
    const QString titre = QStringLiteral("Archiver un élève");
    // Kept as a value of its own: the question below runs an event loop, in which the folder may
    // be read again, and the code must still be there for ArchiverEleve() afterwards.
    const QString code = eleve.code;
    const auto reponse = m_dialogues.message(
        this, {QStringLiteral("Les fichiers de l'élève\n« %1 — %2 »\nseront rangés dans le "
                              "sous-dossier « %3 » du dossier des scores : l'élève quittera le "
                              "tableau de la classe et pourra revenir par « Élèves archivés… ». "
                              "Archiver l'élève ?")
                   .arg(code, TexteIdentite({eleve.nom, eleve.prenom, eleve.classe}),
                        QLatin1String(NomDossierArchives)),
               titre, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (reponse != QMessageBox::Yes)
        return;
    // The refusal, if there is one, comes back as a text and is shown under the same title as the
    // question.
    const TIssueArchive issue = ArchiverEleve(dossier(), code);
    if (!issue.estFaite())
        m_dialogues.message(this, {issue.refus, titre, QMessageBox::Warning});
    // Also after a refusal: the reading shows the folder as it really is now.
    m_suivi->actualiser();
}

void TFenetreBilan::voirArchives()
{
    TDialogueArchives dialogue(dossier(), m_dialogues.message, this);
    m_dialogues.executer(dialogue);
    // The dialog is asked what it did, and its result is not used: a pupil may have been brought
    // back whatever way the dialog was closed.
    if (dialogue.aRetabli())
        m_suivi->actualiser();
}

// The options are written by the dialog itself, which reports a failure and stays open. Accepted
// therefore means saved, and the status bar gives the file. The folder is not read again here.
void TFenetreBilan::reglerClasse()
{
    TDialogueReglages dialogue(dossier(), m_dialogues.message, this);
    if (m_dialogues.executer(dialogue) == QDialog::Accepted)
        statusBar()->showMessage(QStringLiteral("Réglages de la classe enregistrés : %1")
                                     .arg(CheminAffichable(CheminReglagesClasse(dossier()))),
                                 MessageEtatMs);
}
