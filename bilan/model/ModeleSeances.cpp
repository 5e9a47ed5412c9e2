// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModeleSeances.h"

#include "FormatBilan.h"

#include <algorithm>
#include <numeric>

// Feeds a table view with a pupil's runs, one row per run. definir takes the pupil's runs, orders
// them through SeancesRecentesDabord and swaps them in under a model reset; data then finds the
// run by its row and hands the display text to texte. Both texte and headerData switch on the
// Colonne enum, so a new column has to be added in all three places.
int NombreErreurs(const TSeance& seance)
{
    return std::accumulate(seance.erreurs.begin(), seance.erreurs.end(), 0);
}

QList<TSeance> SeancesRecentesDabord(const QList<TSeance>& seances)
{
    // The journal is in the order of its lines: reversed, then sorted stably by date.
    QList<TSeance> rangees(seances.crbegin(), seances.crend());
    // Reversing first is what settles ties: lines A 10:00, B 10:00, C 09:00 become C, B, A, then
    // sort to B, A, C. An unstable sort could swap A and B.
    std::stable_sort(rangees.begin(), rangees.end(), [](const TSeance& a, const TSeance& b) {
        return a.horodatage > b.horodatage;
    });
    return rangees;
}

TModeleSeances::TModeleSeances(QObject* parent) : QAbstractTableModel(parent) {}

int TModeleSeances::rowCount(const QModelIndex& parent) const
{
    // A flat table has no children, so a valid parent, which is a cell, gets zero rows.
    return parent.isValid() ? 0 : int(m_seances.size());
}

int TModeleSeances::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant TModeleSeances::texte(const TSeance& seance, int colonne) const
{
    switch (colonne) {
    case ColonneDate:
        return TexteDateHeure(seance.horodatage.DateHeure());
    case ColonneTheme:
        return LibelleModeTheme(seance.theme);
    case ColonneNiveau:
        return ThemesCartilo().at(std::size_t(seance.theme)).niveau;
    case ColonneScore:
        return TexteResultat(seance.score);
    case ColonneErreurs:
        return NombreErreurs(seance);
    case ColonneEtat:
        return seance.terminee ? QStringLiteral("terminée") : MarqueAbandon();
    default:
        return {};
    }
}

QVariant TModeleSeances::data(const QModelIndex& index, int role) const
{
    // An index kept by a caller may lie past the end once a shorter list has been set.
    if (!index.isValid() || index.row() >= m_seances.size())
        return {};
    const TSeance& seance = m_seances[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return texte(seance, index.column());
    case Qt::ToolTipRole:
        return index.column() == ColonneTheme ? LibelleLongTheme(seance.theme) : QVariant();
    case Qt::TextAlignmentRole:
        return int(index.column() == ColonneDate || index.column() == ColonneTheme
                       ? Qt::AlignLeft | Qt::AlignVCenter
                       : Qt::AlignCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        // The role is passed on so that one call serves both background and text colour; only a
        // score strictly below the pass mark raises the flag.
        return CouleurSousLaBarre(index.column() == ColonneScore && seance.score < NoteDeReussite,
                                  role);
    default:
        return {};
    }
}

QVariant TModeleSeances::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColonneDate:
        return QStringLiteral("Date");
    case ColonneTheme:
        return QStringLiteral("Thème");
    case ColonneNiveau:
        return QStringLiteral("Niveau");
    case ColonneScore:
        return QStringLiteral("Score");
    case ColonneErreurs:
        return QStringLiteral("Erreurs");
    case ColonneEtat:
        return QStringLiteral("État");
    default:
        return {};
    }
}

void TModeleSeances::definir(const TEleve& eleve)
{
    // The list may change only between these two calls, since the reset makes views drop the
    // indexes they hold on the old rows.
    beginResetModel();
    m_seances = SeancesRecentesDabord(eleve.seances);
    endResetModel();
}
