// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the main window's tests share: a scores folder of their own with one registered pupil,
// a pupil who answers the modal boxes, and a window built as the program builds it.

#include "TestFont.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <commun/Apparence.h>
#include <commun/RapportErreur.h>
#include <exercise/window/Unit1.h>
#include <functional>
#include <memory>
#include <plane/widget/QuorPlan.h>
#include <scores/dialogs/Quorscor.h>
#include <scores/store/Enregistrements.h>
#include <scores/store/FichierScores.h>

// One modal box as the pupil saw it.
struct TBoiteVue
{
    QString titre;
    QString texte;
    int largeur = 0;
    // Where the box stood on the screen, without the window manager's frame.
    QRect place;
};

// Answers every modal box as soon as it opens: a box with one button gets it pressed, a box with
// Yes and No gets the next planned answer. Other dialogs (the identification) go to `dialogue`.
class TRepondeur : public QObject
{
public:
    TRepondeur()
    {
        m_minuterie.setInterval(5);
        QObject::connect(&m_minuterie, &QTimer::timeout, this, [this] { Examiner(); });
        m_minuterie.start();
    }

    QList<TBoiteVue> vues;
    // Button texts to press, in order, in boxes with several buttons ("&Oui", "&Non").
    QStringList choix;
    std::function<void(QDialog*)> dialogue = [](QDialog* d) { d->reject(); };
    // Runs on each box before it is answered, e.g. to take its picture.
    std::function<void(QMessageBox*)> avantDeRepondre;
    // Looks at each message box while it is open, before it is answered.
    std::function<void(QMessageBox*)> ouverte;

    QStringList Textes() const
    {
        QStringList textes;
        for (const TBoiteVue& vue : vues)
            textes << vue.texte;
        return textes;
    }
    QStringList Titres() const
    {
        QStringList titres;
        for (const TBoiteVue& vue : vues)
            titres << vue.titre;
        return titres;
    }

private:
    void Examiner()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* boite = qobject_cast<QMessageBox*>(modal)) {
            vues.append({boite->windowTitle(), boite->text(), boite->width(), boite->geometry()});
            if (avantDeRepondre)
                avantDeRepondre(boite);
            if (ouverte)
                ouverte(boite);
            const QList<QAbstractButton*> boutons = boite->buttons();
            QAbstractButton* presse = boutons.value(0);
            if (boutons.size() > 1) {
                const QString voulu = choix.isEmpty() ? QString() : choix.takeFirst();
                for (QAbstractButton* bouton : boutons)
                    if (bouton->text() == voulu)
                        presse = bouton;
            }
            if (presse)
                presse->click();
            return;
        }
        if (auto* autre = qobject_cast<QDialog*>(modal))
            dialogue(autre);
    }

    QTimer m_minuterie;
};

// A scores folder with the pupil DADEZE Zod, class CM2; the ini file's home is the same folder.
class TDossierEleve
{
public:
    TDossierEleve()
    {
        qputenv("QUORVEL_WINDIR", m_dossier.path().toLocal8Bit());
        TFicheEleve fiche;
        fiche.Nom = QByteArray("DADEZE");
        fiche.Prenom = QByteArray("Zod");
        fiche.Classe = QByteArray("CM2");
        QVERIFY(CreerFiche(m_dossier.path(), Code, fiche));
    }
    ~TDossierEleve() { qunsetenv("QUORVEL_WINDIR"); }

    static inline const QString Code = QStringLiteral("DADEZE");
    QString Dossier() const { return m_dossier.path(); }
    QString Fichier() const { return m_dossier.filePath(Code + QStringLiteral(".sco")); }
    QByteArray Octets() const
    {
        QFile fichier(Fichier());
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dossier;
};

// The window as the program shows it, for the given arguments, with the pupil identified.
inline std::unique_ptr<TForm1> OuvrirFenetre(const QStringList& arguments,
                                             const QString& executable = {})
{
    auto fenetre = std::make_unique<TForm1>(
        arguments, executable.isEmpty() ? QCoreApplication::applicationFilePath() : executable);
    fenetre->DefinirTerminer([] {});
    fenetre->show();
    // The identification runs once the window has painted.
    QTest::qWait(0);
    [&fenetre] { QTRY_VERIFY(!fenetre->Controles().Panel1->text().isEmpty()); }();
    return fenetre;
}

// The registered pupil's window at the given level ("/1" to "/4", "/-1" to "/-4"), its run
// started; `executable` as for OuvrirFenetre.
inline std::unique_ptr<TForm1> PartieCommencee(const QString& niveau,
                                               const QString& executable = {})
{
    auto fenetre = OuvrirFenetre({niveau, TDossierEleve::Code}, executable);
    fenetre->Controles().BitBtn4->click();
    return fenetre;
}

// Closes the window, answering Yes when it asks whether to leave.
inline void FermerEnConfirmant(TRepondeur& repondeur, TForm1& fenetre)
{
    repondeur.choix = {QStringLiteral("&Oui")};
    fenetre.close();
}

// The pixel of the current target on the map.
inline QPoint PixelCible(TForm1& fenetre)
{
    qint16 px = 0;
    qint16 py = 0;
    fenetre.Controles().QuorPlan1->PointVersPixel(fenetre.Exercice().CibleX(),
                                                  fenetre.Exercice().CibleY(), px, py);
    return {px, py};
}

// The main of the window's tests: the program's application object, with its error report.
#define CARTILO_TEST_FENETRE_MAIN(Classe)                                                          \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TApplicationQuorvel application(argc, argv);                                               \
        PreparerApparence(application);                                                            \
        useFixedTestFont();                                                                        \
        Classe test;                                                                               \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
