// SPDX-FileCopyrightText: 2026 The Miraduoka developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Shot.h"

using namespace Qt::StringLiterals;

Result<Shot> parseShot(const QString &text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) 
        return Result<Shot>::failure(u"empty picture entry"_s);
    Shot s;
    const QString source = words.first();
    s.prefix = source.section(u':', 0, 0);
    s.name = source.section(u':', 1);
    if (s.prefix == u"draw" && s.name.contains(u'.')) {
        s.variant = s.name.section(u'.', 1).toInt();
        s.name = s.name.section(u'.', 0, 0);
    }
    if (s.prefix.isEmpty() || s.name.isEmpty()) 
        return Result<Shot>::failure(u"bad picture source: "_s + text);
    for (const QString &w : words.mid(1)) {
        Scene scene;
        if (w == u"flip")
            s.flip = true;
        else if (w == u"tilt")
            s.tilt = 10;
        else if (w == u"-tilt")
            s.tilt = -10;
        else if (w == u"face")
            s.layout = Layout::Face;
        else if (w == u"small")
            s.layout = Layout::Small;
        else if (w == u"pair")
            s.layout = Layout::Pair;
        else if (w == u"group")
            s.layout = Layout::Group;
        else if (w == u"swarm")
            s.layout = Layout::Swarm;
        else if (w.startsWith(u"near")) {
            s.layout = Layout::Near;
            if (w.startsWith(u"near@"))
                s.focus = QPointF(w.mid(5).section(u',', 0, 0).toDouble(),
                                  w.mid(5).section(u',', 1, 1).toDouble());
        } else if (w == u"stand")
            s.place = Placement::Stand;
        else if (w == u"float")
            s.place = Placement::Float;
        else if (w == u"boat")
            s.place = Placement::Boat;
        else if (w.startsWith(u"hue="))
            s.hue = w.mid(4).toInt();
        else if (w.startsWith(u"swap="))
            s.swaps.append({w.mid(5).section(u'>', 0, 0), w.mid(5).section(u'>', 1, 1)});
        else if (w.startsWith(u"paint="))
            s.paint = w.mid(6);
        else if (sceneFromName(w, &scene))
            s.scene = scene;
        else 
            return Result<Shot>::failure(u"unknown word \""_s + w + u"\" in picture entry: "_s + text);
    }
    return s;
}
