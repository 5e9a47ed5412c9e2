// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AdaptateursFenetre.h"
#include "AideCartilo.h"
#include "MarquesCarte.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <exercise/rules/Collaborateurs.h>
#include <exercise/rules/CurseurClavier.h>
#include <exercise/rules/Exercice.h>
#include <functional>
#include <memory>

namespace Ui {
class TForm1;
}

class QLineEdit;
class QTimer;
class TQuorPlan;
class TQuorScore;

// The exercise's main window: the map on the left, the column of panels on the right, the bar
// with the pupil's name and the quit, scores and help buttons at the bottom. It carries out the
// display operations of the rules and hands them the pupil's clicks and answers.
class TForm1 : public QWidget, public TAffichageExercice
{
    Q_OBJECT

public:
    // `arguments`: the program's arguments without the program itself; the first may be the
    // level switch. `executable` names the help file.
    TForm1(const QStringList& arguments, const QString& executable, QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1& Controles() const { return *ui; }
    TExercice& Exercice() { return m_exercice; }
    QTimer& Minuterie() const { return *Timer1; }
    // The help viewer once it has been opened.
    TAideFenetre* Aide() const { return m_aide; }
    // The help file's name, set at the first request for help.
    QString FichierAide() const { return m_fichierAide; }
    // True once a failed identification has asked the program to end.
    bool FinDemandee() const { return m_finSansRegle; }
    // The keyboard cursor of marking mode.
    const TCurseurClavier& Curseur() const { return m_curseur; }
    // How the program is ended after a failed identification (default: leave the event loop).
    void DefinirTerminer(std::function<void()> terminer) { m_terminer = std::move(terminer); }

    TBoutonPresse AfficherBoite(const QString& texte, const QString& titre,
                                TBoutons boutons) override;
    void AfficherAvis(const QString& texte) override;
    void DessinerMarques() override;
    void AfficherCoordonnees(const QString& texte) override;
    void ActiverReponse() override;
    void ViderReponse() override;
    void Fermer() override;

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void Timer1Timer();
    void QuorPlan1MouseUp(TQuorPlan* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                          int x, int y);
    void QuorPlan1PerpareRepere(TQuorPlan* sender);
    void QuorPlan1Paint(TQuorPlan* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void FormCreate(const QStringList& arguments);
    void FormShow();
    void Identifier();
    void Connecter();
    bool FiltrerEvenement(QObject* objet, QEvent* evenement);
    void AgrandirTitre();
    bool Edit1KeyPress(QKeyEvent* touche);
    bool EntreeRepetee(QObject* objet, QKeyEvent* touche) const;
    bool FormKeyUp(QObject* objet, QKeyEvent* touche);
    void MontrerPanneau(QWidget& panneau, bool visible);
    bool QuorPlan1Evenement(QEvent* evenement);
    bool QuorPlan1KeyDown(QKeyEvent* touche);
    void PreparerCurseur();
    void BornerCurseur();
    void DeplacerCurseur(int dx, int dy, bool grand);
    void RepondreAuCurseur(Qt::KeyboardModifiers shift);
    void MontrerCurseur();
    bool CurseurVisible() const;

    // The controls by their part in the exercise (the form keeps their numbered names).
    TQuorPlan& Carte() const;
    QLineEdit& ZoneReponse() const;
    QWidget& PanneauNiveau() const;
    // The fax, shown once a marking run has started.
    QWidget& PanneauCoordonnees() const;
    // The transmitter, shown once a reading run has started.
    QWidget& PanneauReponse() const;
    // The start choices: the selected entry of the level list (-1 when none), and whether
    // "Lire depuis la carte" is chosen.
    int NiveauChoisi() const;
    bool LectureChoisie() const;
    // A marking run has started (the fax stays until the window closes): clicks and keys on the
    // map answer its questions.
    bool MarquageEnCours() const;

    // The map picture, ready to lay: filled in while the controls are built, so declared first.
    QImage m_imageCarte;
    std::unique_ptr<Ui::TForm1> ui;
    TQuorScore* QuorScore1;
    QTimer* Timer1;
    TScoreQuorScore m_detenteurScore;
    TCarteQuorPlan m_carte;
    TExercice m_exercice;
    TCurseurClavier m_curseur;
    TMarquesCarte m_marques;
    QString m_executable;
    QString m_fichierAide;
    QPointer<TAideFenetre> m_aide;
    std::function<void()> m_terminer;

    qint16 TicsDefilement = 0;
    bool PremierAffichage = true;
    bool m_finSansRegle = false;
    // Set once the pupil uses the keyboard on the map: only then are the cursor and the map's
    // focus frame drawn, so a pupil with a mouse sees the map as before.
    bool m_clavierSurCarte = false;
};
