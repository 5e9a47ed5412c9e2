// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One pupil's detail: every score line of the file (the family's other programs' too), the
// history of each Cartilo theme from the journal as a chart over time and as a list of runs, and
// the kinds of error the pupil makes most, with their counts.

#include <QDialog>
#include <bilan/model/Classe.h>
#include <memory>

class QChart;
class QChartView;
class TModeleSeances;

namespace Ui {
class DetailEleve;
}

class TDetailEleve : public QDialog
{
    Q_OBJECT

public:
    explicit TDetailEleve(QWidget* parent = nullptr);
    ~TDetailEleve() override;

    // Shows `eleve`, again whenever the pupil's files change while the detail is open.
    void definir(const TEleve& eleve);
    const QString& cle() const { return m_cle; }

    // The texts of the kinds-of-error list, for tests and screen readers.
    QStringList textesErreurs() const;
    QChart* graphique() const;
    QChartView* vueGraphique() const { return m_vue; }
    // The pupil's runs, the most recent first.
    const TModeleSeances& seances() const { return *m_seances; }

private:
    void remplirLignes(const TEleve& eleve);
    void remplirErreurs(const TEleve& eleve);
    void remplirHistorique(const TEleve& eleve);
    void remplirSeances(const TEleve& eleve);

    std::unique_ptr<Ui::DetailEleve> ui;
    QChartView* m_vue = nullptr;
    std::unique_ptr<TModeleSeances> m_seances;
    QString m_cle;
};
