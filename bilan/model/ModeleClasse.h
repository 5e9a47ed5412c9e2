// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The class table: one row per pupil (surname, first name, class, code, mean), one column per
// Cartilo theme. A theme's cell shows the last result and the number of recordings from the score
// line, and the best result and the date of the last run from the journal. Rows are updated in
// place when a pupil's files change, so that views keep their sort, filter and selection.

#include "Classe.h"
#include "LecteurClasse.h"
#include "PositionsLivret.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

inline constexpr int NombreCompetencesClasse = NombreCompetences;

class TModeleClasse : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonne
    {
        ColonneNom,
        ColonnePrenom,
        ColonneClasse,
        ColonneCode,
        ColonneMoyenne,
        PremiereColonneTheme,
        // The school report's positions, one per skill, after the themes.
        PremiereColonnePosition = PremiereColonneTheme + NombreThemesCartilo,
        NombreColonnes = PremiereColonnePosition + NombreCompetencesClasse
    };

    enum Role
    {
        // The value a column sorts by; invalid for a theme the pupil never practised.
        RoleTri = Qt::UserRole + 1,
        // The pupil's key (TEleve::cle).
        RoleCle,
        // Whether the cell's result is below the pass mark.
        RoleSousLaBarre,
    };

    explicit TModeleClasse(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Adds, replaces and removes rows as the reader found them.
    void appliquer(TChangements changements);
    void Vider();
    // The period the journal's runs are taken from: nothing for every run. Rows stay in place.
    void definirDebutPeriode(const std::optional<QDateTime>& debut);
    std::optional<QDateTime> debutPeriode() const { return m_debut; }

    const TEleve& eleve(int ligne) const { return m_eleves.at(ligne); }
    // Nothing when no pupil has this key.
    const TEleve* eleveParCle(const QString& cle) const;
    // The pupils' classes, each once, in French order.
    QStringList classes() const;

    static int colonneDuTheme(int theme) { return PremiereColonneTheme + theme; }
    // The theme of a column, or -1.
    static int themeDeLaColonne(int colonne);
    // The skill of a position's column, or -1.
    static int competenceDeLaColonne(int colonne);

Q_SIGNALS:
    void classesChangees();

private:
    QVariant donneeIdentite(const TEleve& eleve, int colonne, int role) const;
    QVariant donneeMoyenne(const TEleve& eleve, int role) const;
    QVariant donneeTheme(const TEleve& eleve, int theme, int role) const;
    QVariant donneePosition(const TEleve& eleve, int competence, int role) const;
    void reindexer();
    // While a period is shown, keeps the pupil as read and leaves in `eleve` the pupil over the
    // period.
    void retenir(TEleve& eleve);

    // The pupils over the period, and, while there is one, as read, by key.
    QList<TEleve> m_eleves;
    QHash<QString, TEleve> m_lus;
    std::optional<QDateTime> m_debut;
    QHash<QString, int> m_lignes;
    QStringList m_classes;
};
