// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetailEleve.h"

#include "ui_DetailEleve.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QValueAxis>
#include <algorithm>
#include <bilan/model/FormatBilan.h>
#include <bilan/model/JournalEleve.h>
#include <bilan/model/ModeleSeances.h>
#include <commun/BoiteMessage.h>
#include <limits>
#include <scores/store/CodePage.h>

namespace {
// Fills a dialog with one pupil's score lines, error counts, score chart and list of runs. definir
// is the entry point: it hands the same pupil to four filling methods, each replacing what its
// part of the window showed, so it can be called again on an open dialog. The chart is rebuilt
// from nothing each time, from one line per theme that has runs, frames around unfinished runs and
// a line at the pass mark. These column numbers must match the columns laid out in the form's
// table.
constexpr int ColonneNumero = 0;
constexpr int ColonneTheme = 1;
constexpr int ColonneProgramme = 2;
constexpr int ColonneEssais = 3;
constexpr int ColonneResultat = 4;
constexpr int ScoreMax = 100;
constexpr int GraduationsDates = 6;
// Half a day of room on each side, so that the first and last points do not sit on the chart's
// edge.
constexpr qint64 MargeDatesMs = qint64(12) * 3600 * 1000;
constexpr int LargeurTraitBarre = 2;
constexpr int LargeurMinGraphique = 300;
constexpr int HauteurMinGraphique = 240;
constexpr qint64 JourMs = qint64(24) * 3600 * 1000;
constexpr qreal TailleMarqueAbandon = 13;

// One colour per theme; reading mode is dashed as well, so that print in black tells them apart.
const QColor CouleursThemes[NombreThemesCartilo] = {
    QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
    QColor(0x94, 0x67, 0xbd), QColor(0xff, 0x7f, 0x0e), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf)};
// Room above 100 and below 0, so that points at the ends are drawn whole.
constexpr qreal MargeScore = 4;
constexpr qreal PasGraduationScore = 20;

// The item has no owner yet: the table takes it over in setItem.
QTableWidgetItem* element(const QString& texte, Qt::Alignment alignement)
{
    auto* item = new QTableWidgetItem(texte);
    item->setTextAlignment(alignement | Qt::AlignVCenter);
    return item;
}

QString legende(const TEleve& eleve)
{
    QStringList parties{eleve.prenom + QLatin1Char(' ') + eleve.nom};
    if (!eleve.classe.isEmpty())
        parties << eleve.classe;
    parties << QStringLiteral("code %1").arg(eleve.code);
    return parties.join(QStringLiteral(" — "));
}

// Cartilo's themes by their names («Lire 3»), another program's by its own code.
QString nomDuTheme(const TLigneScore& ligne)
{
    // The program name is part of the lookup, so another program's line with a code like «CARTI1»
    // is not given a Cartilo name.
    const int theme = IndexThemeCartilo(ligne.Theme.Vue(), ligne.Programme.Vue());
    return theme >= 0 ? LibelleCourtTheme(theme) : OemVersAnsi(ligne.Theme);
}

// The runs that stopped before their fifth question, framed over the themes' lines; none
// without such a run.
std::unique_ptr<QScatterSeries> serieAbandons(const TEleve& eleve)
{
    // Held by a unique_ptr so that the series is freed when no run qualifies. The caller releases
    // it once a chart is to own it.
    auto serie = std::make_unique<QScatterSeries>();
    serie->setName(QStringLiteral("séance %1").arg(MarqueAbandon()));
    serie->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    serie->setMarkerSize(TailleMarqueAbandon);
    // Only the border is painted, which leaves the theme's own point visible inside the frame:
    // both are placed at the same instant and score.
    serie->setColor(Qt::transparent);
    serie->setBorderColor(Qt::black);
    for (const TSeance& seance : eleve.seances)
        if (!seance.terminee)
            serie->append(qreal(seance.horodatage.InstantMs()), seance.score);
    if (serie->count() == 0)
        return nullptr;
    return serie;
}

// Returns null for a theme without runs, which keeps it out of the legend. Otherwise the series
// has no owner until the caller adds it to a chart.
QLineSeries* serieDuTheme(const TEleve& eleve, int theme)
{
    QList<QPointF> points;
    for (const TSeance& seance : eleve.seances)
        if (seance.theme == theme)
            points << QPointF(qreal(seance.horodatage.InstantMs()), seance.score);
    if (points.isEmpty())
        return nullptr;
    // The line joins points in the order they are given, so unsorted runs would make it go back in
    // time. Runs at the same instant keep their order in the pupil's list.
    std::stable_sort(points.begin(), points.end(),
                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    auto* serie = new QLineSeries;
    serie->setName(LibelleCourtTheme(theme));
    serie->append(points);
    serie->setPointsVisible(true);
    QPen trait(CouleursThemes[theme]);
    trait.setWidth(LargeurTraitBarre);
    if (ThemesCartilo()[theme].lecture)
        trait.setStyle(Qt::DashLine);
    serie->setPen(trait);
    return serie;
}
} // namespace

TDetailEleve::TDetailEleve(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DetailEleve>()),
      m_seances(std::make_unique<TModeleSeances>())
{
    ui->setupUi(this);
    ui->Boutons->button(QDialogButtonBox::Close)->setText(TexteBouton::Fermer);
    connect(ui->Boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui->TableLignes->verticalHeader()->hide();
    ui->TableLignes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->TableLignes->horizontalHeader()->setStretchLastSection(true);

    // The form has no chart view, so it is made here and placed in the form's layout. Its parent
    // widget deletes it.
    m_vue = new QChartView(ui->pageGraphique);
    m_vue->setRenderHint(QPainter::Antialiasing);
    m_vue->setAccessibleName(QStringLiteral("Historique des scores par thème"));
    m_vue->setMinimumSize(LargeurMinGraphique, HauteurMinGraphique);
    ui->colonneGraphique->addWidget(m_vue);
    QTableView& seances = *ui->TableSeances;
    // The view does not take ownership of the model, which m_seances keeps for the life of the
    // dialog.
    seances.setModel(m_seances.get());
    seances.verticalHeader()->hide();
    seances.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    seances.horizontalHeader()->setStretchLastSection(true);
    seances.horizontalHeader()->setHighlightSections(false);

    // The chart takes what the dialog gains in height.
    ui->Separation->setStretchFactor(0, 0);
    ui->Separation->setStretchFactor(1, 1);
}

// Defined here, where the type behind the ui pointer is complete, as the header only declares it.
TDetailEleve::~TDetailEleve() = default;

void TDetailEleve::definir(const TEleve& eleve)
{
    // Kept so that cle() can tell which pupil is on display, since the pupil itself is not stored.
    m_cle = eleve.cle;
    setWindowTitle(QStringLiteral("Détail de l'élève : %1 %2").arg(eleve.prenom, eleve.nom));
    ui->EtiquetteEleve->setText(legende(eleve));
    remplirLignes(eleve);
    remplirErreurs(eleve);
    remplirHistorique(eleve);
    remplirSeances(eleve);
}

void TDetailEleve::remplirSeances(const TEleve& eleve)
{
    m_seances->definir(eleve);
    const int nombre = m_seances->rowCount();
    // The ampersand makes S the tab's keyboard shortcut. The count comes from the model, so it
    // must be filled first.
    ui->OngletsHistorique->setTabText(ui->OngletsHistorique->indexOf(ui->OngletSeances),
                                      QStringLiteral("&Séances (%1)").arg(nombre));
    // What the history leaves out, said as the chart says it.
    ui->TableSeances->setToolTip(RemarqueHistorique(eleve));
    // The list starts with the most recent run, and a refresh brings it back into view.
    ui->TableSeances->scrollToTop();
}

void TDetailEleve::remplirLignes(const TEleve& eleve)
{
    QTableWidget& table = *ui->TableLignes;
    // On a refresh, rows past the new count are dropped with their items, and setItem below
    // deletes the item it replaces in the others.
    table.setRowCount(int(eleve.lignes.size()));
    for (int i = 0; i < eleve.lignes.size(); ++i) {
        const TLigneScore& ligne = eleve.lignes[i];
        // The pass mark applies to the lines of other programs as well.
        const bool sousLaBarre = ligne.Resultat < NoteDeReussite;
        table.setItem(i, ColonneNumero, element(QString::number(i + 1), Qt::AlignRight));
        table.setItem(i, ColonneTheme, element(nomDuTheme(ligne), Qt::AlignLeft));
        table.setItem(i, ColonneProgramme, element(OemVersAnsi(ligne.Programme), Qt::AlignLeft));
        table.setItem(i, ColonneEssais, element(QString::number(ligne.NbEssais), Qt::AlignCenter));
        const int theme = IndexThemeCartilo(ligne.Theme.Vue(), ligne.Programme.Vue());
        // A line of another program has theme -1, and the test on the left stops it from being
        // used as an array index. The mark comes from the pupil's theme entry, not from the score
        // line.
        const bool abandonne = theme >= 0 && eleve.themes[theme].dernierAbandonne;
        QTableWidgetItem* resultat =
            element(TexteResultat(ligne.Resultat) +
                        (abandonne ? QStringLiteral(" (%1)").arg(MarqueAbandon()) : QString()),
                    Qt::AlignRight);
        if (sousLaBarre) {
            resultat->setBackground(FondSousLaBarre());
            resultat->setForeground(TexteSousLaBarre());
        }
        table.setItem(i, ColonneResultat, resultat);
    }
    // The whole table in view: the chart beside it gives way first.
    table.setMinimumWidth(table.horizontalHeader()->length() + 2 * table.frameWidth() +
                          table.verticalScrollBar()->sizeHint().width());
}

void TDetailEleve::remplirErreurs(const TEleve& eleve)
{
    // Without this, a second call to definir would add the new texts below the old ones.
    ui->ListeErreurs->clear();
    for (const auto& [genre, nombre] : eleve.erreurs)
        ui->ListeErreurs->addItem(
            QStringLiteral("%1 : %2 fois").arg(LibelleGenreErreur(genre)).arg(nombre));
    // An empty list has two meanings, told apart by the journal's file name: no journal at all, or
    // a journal without errors.
    if (eleve.erreurs.isEmpty())
        ui->ListeErreurs->addItem(eleve.fichierJournal.isEmpty()
                                      ? QStringLiteral("Pas de journal pour cet élève.")
                                      : QStringLiteral("Aucune erreur dans le journal."));
}

void TDetailEleve::remplirHistorique(const TEleve& eleve)
{
    // Owned here until the view takes it at the end. Axes and series pass to the chart as they are
    // added, so they need no deletion of their own.
    auto graphique = std::make_unique<QChart>();
    // Beside the plot, one theme a line: a row below would cut the names of narrow charts.
    graphique->legend()->setAlignment(Qt::AlignRight);
    graphique->setMargins(QMargins(4, 4, 4, 4));

    auto* axeDates = new QDateTimeAxis;
    axeDates->setFormat(QStringLiteral("dd/MM"));
    axeDates->setTitleText(QStringLiteral("Date de la séance"));
    axeDates->setTickCount(GraduationsDates);
    auto* axeScores = new QValueAxis;
    // The axis runs from -4 to 104, but the ticks are counted from the anchor at 0 in steps of 20,
    // so the labels read 0, 20 and so on up to 100.
    axeScores->setRange(-MargeScore, ScoreMax + MargeScore);
    axeScores->setTickType(QValueAxis::TicksDynamic);
    axeScores->setTickAnchor(0);
    axeScores->setTickInterval(PasGraduationScore);
    axeScores->setLabelFormat(QStringLiteral("%i"));
    axeScores->setTitleText(QStringLiteral("Score"));
    graphique->addAxis(axeDates, Qt::AlignBottom);
    graphique->addAxis(axeScores, Qt::AlignLeft);

    // Starting from the opposite extremes lets the first run set both ends. Without runs they keep
    // these values, and the block that computes with them is skipped.
    qint64 premiere = std::numeric_limits<qint64>::max();
    qint64 derniere = std::numeric_limits<qint64>::min();
    for (const TSeance& seance : eleve.seances) {
        premiere = std::min(premiere, seance.horodatage.InstantMs());
        derniere = std::max(derniere, seance.horodatage.InstantMs());
    }
    for (int theme = 0; theme < NombreThemesCartilo; ++theme) {
        QLineSeries* serie = serieDuTheme(eleve, theme);
        if (!serie)
            continue;
        // The series must be in the chart before it is attached to axes, which were themselves
        // added above.
        graphique->addSeries(serie);
        serie->attachAxis(axeDates);
        serie->attachAxis(axeScores);
    }
    graphique->setTitle(RemarqueHistorique(eleve));
    const bool aHistorique = !eleve.seances.isEmpty();
    // Added after the themes' lines so that the frames are drawn over them.
    if (std::unique_ptr<QScatterSeries> abandons = serieAbandons(eleve)) {
        QScatterSeries* serie = abandons.release();
        graphique->addSeries(serie);
        serie->attachAxis(axeDates);
        serie->attachAxis(axeScores);
    }
    if (aHistorique) {
        // A few days at least, so that the date ticks of a single session differ.
        const qint64 manque =
            (GraduationsDates - 1) * JourMs - (derniere - premiere) - 2 * MargeDatesMs;
        // Six ticks make five intervals, so the axis must span five days for ticks a day apart. A
        // single run spans 0 days and the margins add 1, so 4 are missing: 2 go before and 2
        // after. Longer histories give a negative number and are left as they are.
        if (manque > 0) {
            premiere -= manque / 2;
            // Subtracting the first half, rather than halving again, keeps the odd millisecond.
            derniere += manque - manque / 2;
        }
        // The pass mark across the whole chart, named in the legend.
        auto* barre = new QLineSeries;
        barre->setName(LibelleBarre());
        // The ends are the same two instants as the axis range set below, so the line reaches both
        // edges. Change them together.
        barre->append(qreal(premiere - MargeDatesMs), NoteDeReussite);
        barre->append(qreal(derniere + MargeDatesMs), NoteDeReussite);
        QPen trait(Qt::darkGray);
        trait.setStyle(Qt::DotLine);
        trait.setWidth(LargeurTraitBarre);
        barre->setPen(trait);
        graphique->addSeries(barre);
        barre->attachAxis(axeDates);
        barre->attachAxis(axeScores);
        axeDates->setRange(QDateTime::fromMSecsSinceEpoch(premiere - MargeDatesMs),
                           QDateTime::fromMSecsSinceEpoch(derniere + MargeDatesMs));
    }
    // The view takes the new chart and gives the old one back.
    const std::unique_ptr<QChart> ancien(m_vue->chart());
    m_vue->setChart(graphique.release());
    // Without runs the date axis has no range of its own, so the page with the chart is not shown.
    ui->PileHistorique->setCurrentWidget(aHistorique ? ui->pageGraphique : ui->pageSansJournal);
}

QStringList TDetailEleve::textesErreurs() const
{
    QStringList textes;
    for (int i = 0; i < ui->ListeErreurs->count(); ++i)
        textes << ui->ListeErreurs->item(i)->text();
    return textes;
}

// The pointer is good until the next call to definir, which deletes this chart, so it must not be
// kept.
QChart* TDetailEleve::graphique() const
{
    return m_vue->chart();
}
