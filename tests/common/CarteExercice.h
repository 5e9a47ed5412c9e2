// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exercise's map as the main window's form stores it, for the plane's tests and its paint
// benchmark: the values that resources/Unit1.ui gives the plane QuorPlan1, read from that file
// and applied in the file's order through the plane's properties, as uic applies them. The form
// is the one place that holds them.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QMetaProperty>
#include <QPair>
#include <QVariant>
#include <QXmlStreamReader>
#include <plane/widget/QuorPlan.h>

namespace CarteExercice {

using TValeurs = QList<QPair<QByteArray, QVariant>>;

namespace Detail {

[[noreturn]] inline void Echouer(const char* quoi)
{
    qFatal("%s: %s", CARTILO_FORMULAIRE_CARTE, quoi);
}

inline QColor LireCouleur(QXmlStreamReader& xml)
{
    QColor couleur(Qt::black);
    if (const auto alpha = xml.attributes().value(QLatin1String("alpha")); !alpha.isEmpty())
        couleur.setAlpha(alpha.toInt());
    while (xml.readNextStartElement()) {
        const int valeur = xml.readElementText().toInt();
        if (xml.name() == QLatin1String("red"))
            couleur.setRed(valeur);
        else if (xml.name() == QLatin1String("green"))
            couleur.setGreen(valeur);
        else if (xml.name() == QLatin1String("blue"))
            couleur.setBlue(valeur);
    }
    return couleur;
}

// The value of one stored property, by the element that holds it.
inline QVariant LireValeur(QXmlStreamReader& xml)
{
    if (!xml.readNextStartElement())
        Echouer("a property without a value");
    const QString type = xml.name().toString();
    QVariant valeur;
    if (type == QLatin1String("color")) {
        valeur = LireCouleur(xml);
    } else {
        const QString texte = xml.readElementText();
        if (type == QLatin1String("double"))
            valeur = texte.toDouble();
        else if (type == QLatin1String("number"))
            valeur = texte.toInt();
        else if (type == QLatin1String("bool"))
            valeur = texte == QLatin1String("true");
        else if (type == QLatin1String("enum"))
            valeur = texte.section(QLatin1String("::"), -1); // the value's name, without scope
        else
            Echouer(qPrintable(QStringLiteral("a map property of unknown type <%1>").arg(type)));
    }
    xml.skipCurrentElement(); // the end of the property
    return valeur;
}

// Whether a stored property is one of the plane's own (the widget's own ones, such as the
// cursor, are not the map's settings).
inline bool ProprieteDuPlan(const QByteArray& nom)
{
    const QMetaObject& meta = TQuorPlan::staticMetaObject;
    const int index = meta.indexOfProperty(nom.constData());
    return index >= meta.propertyOffset();
}

inline TValeurs Lire()
{
    QFile fichier(QStringLiteral(CARTILO_FORMULAIRE_CARTE));
    if (!fichier.open(QIODevice::ReadOnly))
        Echouer("cannot be read");
    QXmlStreamReader xml(&fichier);
    while (!xml.atEnd()) {
        const bool carte =
            xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("widget") &&
            xml.attributes().value(QLatin1String("class")) == QLatin1String("TQuorPlan") &&
            xml.attributes().value(QLatin1String("name")) == QLatin1String("QuorPlan1");
        if (!carte)
            continue;
        TValeurs valeurs;
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("property")) {
                xml.skipCurrentElement();
                continue;
            }
            const QByteArray nom = xml.attributes().value(QLatin1String("name")).toLatin1();
            if (!ProprieteDuPlan(nom)) {
                xml.skipCurrentElement();
                continue;
            }
            valeurs.append({nom, LireValeur(xml)});
        }
        return valeurs;
    }
    Echouer(xml.hasError() ? qPrintable(xml.errorString()) : "no TQuorPlan QuorPlan1");
}

} // namespace Detail

// The map's stored values, in the form's order.
inline const TValeurs& Valeurs()
{
    static const TValeurs valeurs = Detail::Lire();
    return valeurs;
}

// One stored value of the map, by property name.
inline QVariant Valeur(const char* propriete)
{
    for (const auto& [nom, valeur] : Valeurs()) {
        if (nom == propriete)
            return valeur;
    }
    Detail::Echouer(propriete);
}

// Gives a plane the map's stored values, in the form's order, through its properties.
inline void Configurer(TQuorPlan& plan)
{
    for (const auto& [nom, valeur] : Valeurs()) {
        if (!plan.setProperty(nom.constData(), valeur))
            Detail::Echouer(nom.constData());
    }
}

} // namespace CarteExercice
