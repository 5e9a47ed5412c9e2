// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test helpers for the pupil dialogs: temporary folders, score files written byte by byte,
// messages recorded and answered, modal dialogs driven from a timer, error reports collected.

#include "TestFont.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <commun/RapportErreur.h>
#include <functional>
#include <memory>
#include <scores/dialogs/ContexteDialogues.h>
#include <scores/store/CodePage.h>
#include <scores/store/Enregistrements.h>

// The Quorvel folder (QUORVEL_WINDIR) and a scores folder named in its ini file.
class TDossiersDeTest
{
public:
    TDossiersDeTest()
    {
        qputenv("QUORVEL_WINDIR", m_quorvel.path().toLocal8Bit());
        QFile ini(QDir(m_quorvel.path()).filePath(QStringLiteral("quorvel.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Installation]\r\nScores=" +
                      QDir::toNativeSeparators(dossierScores()).toLocal8Bit() + "\r\n");
    }

    QString dossierQuorvel() const { return m_quorvel.path(); }
    QString dossierScores() const { return m_scores.path(); }
    QString Chemin(const QString& nomFichier) const
    {
        return QDir(dossierScores()).filePath(nomFichier);
    }

    void ecrire(const QString& nomFichier, const QByteArray& octets) const
    {
        QFile fichier(Chemin(nomFichier));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        QCOMPARE(fichier.write(octets), octets.size());
    }
    QByteArray lire(const QString& nomFichier) const
    {
        QFile fichier(Chemin(nomFichier));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_quorvel;
    QTemporaryDir m_scores;
};

inline TFicheEleve ficheDe(const QString& nom, const QString& prenom, const QString& classe)
{
    TFicheEleve fiche;
    fiche.Nom = AnsiVersOem(nom);
    fiche.Prenom = AnsiVersOem(prenom);
    fiche.Classe = AnsiVersOem(classe);
    return fiche;
}

inline TLigneScore ligneDe(const QString& theme, const QString& programme, quint16 nbEssais,
                           quint16 resultat)
{
    TLigneScore ligne = TLigneScore::Pour(theme, programme);
    ligne.NbEssais = nbEssais;
    ligne.Resultat = resultat;
    return ligne;
}

inline QByteArray fichierScores(const TFicheEleve& fiche, const QList<TLigneScore>& lignes = {})
{
    QByteArray octets = fiche.VersOctets();
    for (const TLigneScore& ligne : lignes)
        octets += ligne.VersOctets();
    return octets;
}

// Records every message and answers from a script (OK once the script is used up).
class TMessagesDeTest
{
public:
    TFonctionMessage fonction()
    {
        return [this](QWidget*, const TMessage& message) {
            m_recus << message;
            return m_reponses.isEmpty() ? QMessageBox::Ok : m_reponses.takeFirst();
        };
    }
    void repondre(QMessageBox::StandardButton reponse) { m_reponses << reponse; }
    const QList<TMessage>& recus() const { return m_recus; }
    QStringList textes() const
    {
        QStringList textes;
        for (const TMessage& message : m_recus)
            textes << message.texte;
        return textes;
    }

private:
    QList<TMessage> m_recus;
    QList<QMessageBox::StandardButton> m_reponses;
};

inline void fermerLesDialoguesModaux()
{
    constexpr int imbricationMax = 8;
    for (int i = 0; i < imbricationMax && QApplication::activeModalWidget(); ++i)
        QApplication::activeModalWidget()->close();
}

// Runs `action` once on the first active modal dialog of type T, polled from a timer, so a test
// can act inside exec(). Gives up after a few seconds so a wrong flow fails instead of hanging.
template <typename T> void quandModal(std::function<void(T*)> action)
{
    constexpr int periodeMs = 5;
    constexpr int essaisMax = 1000;
    auto* minuterie = new QTimer(QCoreApplication::instance());
    auto essais = std::make_shared<int>(0);
    QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, essais, action] {
        if (T* dialogue = qobject_cast<T*>(QApplication::activeModalWidget())) {
            minuterie->stop();
            minuterie->deleteLater();
            action(dialogue);
            // A check that failed inside the dialog must not leave the test waiting on it.
            if (QTest::currentTestFailed())
                fermerLesDialoguesModaux();
        } else if (++*essais > essaisMax) {
            minuterie->stop();
            minuterie->deleteLater();
            qWarning("No modal %s appeared", T::staticMetaObject.className());
            fermerLesDialoguesModaux();
        }
    });
    minuterie->start(periodeMs);
}

template <typename T> T* enfant(QObject* parent, const char* nom)
{
    T* trouve = parent->findChild<T*>(QString::fromLatin1(nom));
    if (!trouve)
        qFatal("No child %s", nom);
    return trouve;
}

// Types text as a keyboard would, including characters QTest has no key for.
inline void taper(QWidget* controle, const QString& texte)
{
    for (QChar c : texte)
        QTest::sendKeyEvent(QTest::Click, controle, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Error reports of the application, collected instead of shown.
class TRapportsDeTest
{
public:
    TRapportsDeTest()
    {
        application()->definirRapport([this](const QString& texte) { m_textes << texte; });
    }
    ~TRapportsDeTest() { application()->definirRapport({}); }
    const QStringList& textes() const { return m_textes; }

private:
    static TApplicationQuorvel* application()
    {
        return static_cast<TApplicationQuorvel*>(QCoreApplication::instance());
    }
    QStringList m_textes;
};

// QTEST_MAIN with the program's own application class, so errors reach its report.
#define CARTILO_TEST_MAIN_QUORVEL(ClasseDeTest)                                                    \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TApplicationQuorvel application(argc, argv);                                               \
        useFixedTestFont();                                                                        \
        ClasseDeTest test;                                                                         \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
