// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModeleClasse.h"

#include "FormatBilan.h"
#include "Periode.h"

#include <QSet>
#include <algorithm>

namespace {
// Turns the pupils held in m_eleves into what the class table shows. For a read, data() finds
// which kind of column was asked for and hands the pupil to the matching helper. For a change,
// appliquer() passes each incoming pupil through retenir(), which trims it to the current period
// before it becomes a row. Three members follow m_eleves and must be kept in step with it:
// m_lignes maps a key to its row, m_lus holds the untrimmed pupils while a period is set, and
// m_classes lists the distinct classes.
QString texteCellule(const TCelluleTheme& cellule)
{
    QStringList lignes;
    // The mark takes the place of the count (in the tooltip), which keeps the column narrow.
    if (cellule.aLigne && cellule.dernierAbandonne)
        lignes << TexteResultat(cellule.dernier) + QLatin1Char(' ') + MarqueAbandon();
    else if (cellule.aLigne)
        lignes << QStringLiteral("%1 · %2 essai%3")
                      .arg(TexteResultat(cellule.dernier))
                      .arg(cellule.nbEssais)
                      .arg(cellule.nbEssais > 1 ? QStringLiteral("s") : QString());
    else
        lignes << QStringLiteral("—");
    // A negative best means there is none. The test does not depend on aLigne, so a cell can show
    // the dash and still have a "max" line below it.
    if (cellule.meilleur >= 0)
        lignes << QStringLiteral("max %1 · %2")
                      .arg(cellule.meilleur)
                      .arg(cellule.dateMeilleur.DateHeure().toString(QStringLiteral("dd/MM/yy")));
    return lignes.join(QLatin1Char('\n'));
}

QString bulleCellule(const TCelluleTheme& cellule, int theme)
{
    QStringList lignes{LibelleLongTheme(theme)};
    if (!cellule.pratique())
        lignes << QStringLiteral("Pas encore pratiqué");
    if (cellule.aLigne) {
        // An abandoned run is described as such whatever its score. Only otherwise is the result
        // compared with the pass mark, and a result equal to NoteDeReussite counts as passed.
        lignes << QStringLiteral("Dernier résultat : %1 sur 100 (%2)")
                      .arg(cellule.dernier)
                      .arg(cellule.dernierAbandonne
                               ? QStringLiteral("séance %1 avant la cinquième question, "
                                                "laissée hors des moyennes")
                                     .arg(MarqueAbandon())
                           : cellule.dernier < NoteDeReussite ? LibelleSousLaBarre()
                                                              : QStringLiteral("réussi"));
        lignes << QStringLiteral("Nombre d'essais : %1").arg(cellule.nbEssais);
    }
    // dddd and MMMM give the day and month names in full, in the locale's language. The quoted
    // part is copied as it stands.
    const QString formatJour = QStringLiteral("dddd d MMMM yyyy 'à' HH:mm");
    if (cellule.meilleur >= 0)
        lignes << QStringLiteral("Meilleur résultat du journal : %1, le %2")
                      .arg(cellule.meilleur)
                      .arg(LocaleBilan().toString(cellule.dateMeilleur.DateHeure(), formatJour));
    if (cellule.derniereSeance.EstValide())
        lignes << QStringLiteral("Dernière séance : %1")
                      .arg(LocaleBilan().toString(cellule.derniereSeance.DateHeure(), formatJour));
    return lignes.join(QLatin1Char('\n'));
}
// What every result cell (the mean, a theme) answers alike: centred, and marked below the pass
// mark.
QVariant DonneeDeResultat(bool sousLaBarre, int role)
{
    switch (role) {
    case TModeleClasse::RoleSousLaBarre:
        return sousLaBarre;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return CouleurSousLaBarre(sousLaBarre, role);
    default:
        return {};
    }
}
} // namespace

TModeleClasse::TModeleClasse(QObject* parent) : QAbstractTableModel(parent) {}

int TModeleClasse::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_eleves.size());
}

int TModeleClasse::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

int TModeleClasse::themeDeLaColonne(int colonne)
{
    // The five identity and mean columns come first, so column 5 gives theme 0, and column 4, the
    // mean, gives -1.
    const int theme = colonne - PremiereColonneTheme;
    return theme >= 0 && theme < NombreThemesCartilo ? theme : -1;
}

int TModeleClasse::competenceDeLaColonne(int colonne)
{
    const int competence = colonne - PremiereColonnePosition;
    return competence >= 0 && competence < NombreCompetences ? competence : -1;
}

QVariant TModeleClasse::data(const QModelIndex& index, int role) const
{
    // The row is checked against the list as well, since an index kept by a caller may outlive its
    // row. A column of no known kind ends in the default of donneeIdentite(), which answers
    // nothing.
    if (!index.isValid() || index.row() >= m_eleves.size())
        return {};
    const TEleve& e = m_eleves[index.row()];
    // Answered before the column is looked at, so that any cell of a row gives the pupil's key.
    if (role == RoleCle)
        return e.cle;
    const int theme = themeDeLaColonne(index.column());
    if (theme >= 0)
        return donneeTheme(e, theme, role);
    if (const int competence = competenceDeLaColonne(index.column()); competence >= 0)
        return donneePosition(e, competence, role);
    if (index.column() == ColonneMoyenne)
        return donneeMoyenne(e, role);
    return donneeIdentite(e, index.column(), role);
}

QVariant TModeleClasse::donneeIdentite(const TEleve& e, int colonne, int role) const
{
    if (role != Qt::DisplayRole && role != RoleTri && role != Qt::ToolTipRole)
        return {};
    switch (colonne) {
    case ColonneNom:
        return e.nom;
    case ColonnePrenom:
        return e.prenom;
    case ColonneClasse:
        return e.classe;
    case ColonneCode:
        // Both names are passed to one arg() call, which replaces the markers in a single pass: a
        // "%2" inside a file name is not taken for a marker.
        return role == Qt::ToolTipRole
                   ? QVariant(e.fichierJournal.isEmpty()
                                  ? QStringLiteral("Fichier %1, sans journal").arg(e.fichierScores)
                                  : QStringLiteral("Fichiers %1 et %2")
                                        .arg(e.fichierScores, e.fichierJournal))
                   : QVariant(e.code);
    default:
        return {};
    }
}

QVariant TModeleClasse::donneeMoyenne(const TEleve& e, int role) const
{
    const std::optional<double> moyenne = e.moyenne();
    // A pupil without a mean is not below the pass mark, so the cell stays unmarked.
    const bool sousLaBarre = moyenne && *moyenne < NoteDeReussite;
    switch (role) {
    case Qt::DisplayRole:
        // The cast drops the fraction: a mean of 69.9 gives 69 to SigneResultat(), while
        // TexteMoyenne() gets the full value.
        return moyenne ? SigneResultat(int(*moyenne)) + QLatin1Char(' ') + TexteMoyenne(*moyenne)
                       : QStringLiteral("—");
    case RoleTri:
        return moyenne ? QVariant(*moyenne) : QVariant();
    case Qt::ToolTipRole:
        return QStringLiteral("Moyenne des derniers résultats des thèmes pratiqués");
    default:
        return DonneeDeResultat(sousLaBarre, role);
    }
}

QVariant TModeleClasse::donneeTheme(const TEleve& e, int theme, int role) const
{
    // The index is not checked here: data() calls this only with a theme that themeDeLaColonne()
    // accepted.
    const TCelluleTheme& cellule = e.themes[theme];
    const bool sousLaBarre = cellule.aLigne && cellule.dernier < NoteDeReussite;
    switch (role) {
    case Qt::DisplayRole:
        return texteCellule(cellule);
    case RoleTri:
        // Sorting goes by the last result, not by the best one that the cell may also show.
        return cellule.aLigne ? QVariant(cellule.dernier) : QVariant();
    case Qt::ToolTipRole:
        return bulleCellule(cellule, theme);
    default:
        return DonneeDeResultat(sousLaBarre, role);
    }
}

QVariant TModeleClasse::donneePosition(const TEleve& e, int competence, int role) const
{
    // Worked out again at each call from the row's pupil, so it follows the period without
    // anything to refresh.
    const TPositionEleve p = PositionDe(e, competence);
    switch (role) {
    case Qt::DisplayRole:
        return p.position == TPositionLivret::NonEvaluee
                   ? TextePosition(p.position)
                   : TextePosition(p.position) + QLatin1Char('\n') + TexteAppui(p);
    case RoleTri:
        // Sorts by the order of the enumerators rather than by the displayed words; a skill not
        // assessed has no sort value.
        return p.position == TPositionLivret::NonEvaluee ? QVariant() : QVariant(int(p.position));
    case Qt::ToolTipRole:
        return QStringLiteral("%1 : %2\nMissions terminées : %3, dont %4 à %5 ou plus et %6 à "
                              "%7 ou plus")
            .arg(LibelleCompetence(competence), TextePosition(p.position))
            .arg(p.terminees)
            .arg(p.reussies)
            .arg(NoteDeReussite)
            .arg(p.excellentes)
            .arg(ScoreDepasse);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant TModeleClasse::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The base class would number the rows; an empty answer leaves their headers blank.
    if (orientation != Qt::Horizontal)
        return {};
    const int theme = themeDeLaColonne(section);
    if (role == Qt::ToolTipRole) {
        if (const int competence = competenceDeLaColonne(section); competence >= 0)
            return QStringLiteral("Position pour le livret scolaire : %1")
                .arg(LibelleCompetence(competence));
        return theme >= 0 ? LibelleLongTheme(theme) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return {};
    if (theme >= 0)
        return LibelleCourtTheme(theme);
    if (const int competence = competenceDeLaColonne(section); competence >= 0)
        return LibelleCompetence(competence);
    switch (section) {
    case ColonneNom:
        return QStringLiteral("Nom");
    case ColonnePrenom:
        return QStringLiteral("Prénom");
    case ColonneClasse:
        return QStringLiteral("Classe");
    case ColonneCode:
        return QStringLiteral("Code");
    case ColonneMoyenne:
        return QStringLiteral("Moyenne");
    default:
        return {};
    }
}

const TEleve* TModeleClasse::eleveParCle(const QString& cle) const
{
    const auto ligne = m_lignes.constFind(cle);
    // The pointer leads into m_eleves, so it must not be kept across a call that changes the rows.
    return ligne == m_lignes.constEnd() ? nullptr : &m_eleves[*ligne];
}

QStringList TModeleClasse::classes() const
{
    return m_classes;
}

void TModeleClasse::appliquer(TChangements changements)
{
    const QStringList classesAvant = m_classes;
    // The removals are not looked at in this branch, as there is no row to remove.
    if (m_eleves.isEmpty() && !changements.eleves.isEmpty()) {
        // The first load in one go: views lay out once.
        beginResetModel();
        m_eleves = std::move(changements.eleves);
        for (TEleve& eleve : m_eleves)
            retenir(eleve);
        reindexer();
        endResetModel();
    } else {
        // All the rows are looked up before the first removal, because m_lignes is not updated
        // while rows are being removed.
        QList<int> aRetirer;
        for (const QString& cle : changements.retires)
            if (const auto ligne = m_lignes.constFind(cle); ligne != m_lignes.constEnd())
                aRetirer.append(*ligne);
        // From the last row to the first, so that a removal does not shift those still to come.
        // With rows 1 and 3, removing 1 first would turn 3 into 2, and the wrong pupil would go.
        std::sort(aRetirer.begin(), aRetirer.end(), std::greater<int>());
        for (const int ligne : aRetirer) {
            // Must come before removeAt(), as the key is read from the row itself.
            m_lus.remove(m_eleves[ligne].cle);
            beginRemoveRows({}, ligne, ligne);
            m_eleves.removeAt(ligne);
            endRemoveRows();
        }
        // The rows below a removed one have moved up, and the loop that follows finds pupils
        // through m_lignes.
        if (!aRetirer.isEmpty())
            reindexer();
        for (TEleve& eleve : changements.eleves) {
            retenir(eleve);
            if (const auto ligne = m_lignes.constFind(eleve.cle); ligne != m_lignes.constEnd()) {
                m_eleves[*ligne] = std::move(eleve);
                // The signal covers the whole row, since a new reading can change any of its
                // columns.
                Q_EMIT dataChanged(index(*ligne, 0), index(*ligne, NombreColonnes - 1));
                continue;
            }
            const int ligne = int(m_eleves.size());
            beginInsertRows({}, ligne, ligne);
            // The key is read before the pupil is moved from. Having it in the index at once also
            // means that a second entry with the same key updates this row instead of adding
            // another.
            m_lignes.insert(eleve.cle, ligne);
            m_eleves.append(std::move(eleve));
            endInsertRows();
        }
    }
    // The classes are gathered again from all the rows, since a removed or replaced pupil may have
    // been the last of a class.
    QSet<QString> vues;
    m_classes.clear();
    for (const TEleve& eleve : std::as_const(m_eleves))
        if (!vues.contains(eleve.classe)) {
            vues.insert(eleve.classe);
            m_classes.append(eleve.classe);
        }
    std::sort(m_classes.begin(), m_classes.end(),
              [](const QString& a, const QString& b) { return ComparerNoms(a, b) < 0; });
    // Sent once the rows and the list are both up to date, and only when the list differs, so that
    // an ordinary update of results does not disturb the listeners.
    if (m_classes != classesAvant)
        Q_EMIT classesChangees();
}

void TModeleClasse::Vider()
{
    // m_debut is left as it is: pupils loaded afterwards are trimmed to the same period.
    beginResetModel();
    m_eleves.clear();
    m_lus.clear();
    m_lignes.clear();
    endResetModel();
    if (!m_classes.isEmpty()) {
        m_classes.clear();
        Q_EMIT classesChangees();
    }
}

void TModeleClasse::reindexer()
{
    m_lignes.clear();
    m_lignes.reserve(m_eleves.size());
    for (int ligne = 0; ligne < m_eleves.size(); ++ligne)
        m_lignes.insert(m_eleves[ligne].cle, ligne);
}

void TModeleClasse::retenir(TEleve& eleve)
{
    // Without a period the row is the pupil as read: no second copy is needed.
    if (!m_debut)
        return;
    // Shared copies: the runs are not copied.
    m_lus.insert(eleve.cle, eleve);
    // Overwrites the pupil, so the untrimmed copy has to be stored first.
    eleve = EleveSurPeriode(eleve, m_debut);
}

void TModeleClasse::definirDebutPeriode(const std::optional<QDateTime>& debut)
{
    if (debut == m_debut)
        return;
    // The rows are the pupils as read until a period is first set: they are kept aside then.
    if (!m_debut)
        for (const TEleve& eleve : std::as_const(m_eleves))
            m_lus.insert(eleve.cle, eleve);
    // Set only after the copies are made, because the test above asks whether a period was shown
    // until now.
    m_debut = debut;
    // Starts from the untrimmed pupils, not from the current rows: going from a short period to a
    // longer one must bring back runs that the rows no longer hold.
    for (TEleve& eleve : m_eleves)
        eleve = EleveSurPeriode(m_lus.value(eleve.cle), m_debut);
    // Only now can the copies go, since the loop above has just read them.
    if (!m_debut)
        m_lus.clear();
    // With no rows the last row would be -1, which makes no valid index.
    if (!m_eleves.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_eleves.size()) - 1, NombreColonnes - 1));
}
