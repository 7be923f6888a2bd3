/*
 * Writes sessions as text and reads them back, a line for the separator and then one for each
 * action. Free text goes through quote and unquote, which keep newlines out of the written line,
 * so that fromText can split at newlines first and parse each line alone. One line that cannot be
 * read refuses the whole script.
 */
#include "script.h"

namespace session {

namespace {

QString quote(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'\n') {
            quoted += QStringLiteral("\\n");
        } else if (c == u'\t') {
            quoted += QStringLiteral("\\t");
        } else if (c.unicode() < 32 || c.unicode() == 127) {
            // Two hex digits, the width that unquote reads: Escape (27) becomes \x1b.
            quoted += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

std::optional<QString> unquote(QStringView quoted) {
    if (quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"')) {
        return std::nullopt;
    }
    QString text;
    for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
        const QChar c = quoted[i];
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++i + 1 >= quoted.size() + 1) {
            return std::nullopt;
        }
        const QChar e = quoted[i];
        if (e == u'n') {
            text += u'\n';
        } else if (e == u't') {
            text += u'\t';
        } else if (e == u'x' && i + 2 < quoted.size()) {
            bool ok = false;
            // A closing quote taken as a digit fails the conversion, so "\x1" is refused.
            text += QChar(quoted.mid(i + 1, 2).toUShort(&ok, 16));
            if (!ok) {
                return std::nullopt;
            }
            i += 2;
        } else {
            // Covers the escaped quote and backslash that quote writes.
            text += e;
        }
    }
    return text;
}

} // namespace

QString Action::toLine() const {
    QString line = verb;
    if (!target.isEmpty()) {
        line += u' ' + target;
    }
    // Only these two verbs keep their text; an empty one is still written, as a pair of quotes.
    if (verb == u"type" || verb == u"copy") {
        line += u' ' + quote(text);
    }
    return line;
}

std::optional<Action> Action::fromLine(const QString& line) {
    const QString trimmed = line.trimmed();
    // The first quote begins the text, so a verb or target cannot contain one.
    const qsizetype quoteAt = trimmed.indexOf(u'"');
    const QString head = quoteAt < 0 ? trimmed : trimmed.left(quoteAt).trimmed();
    const QStringList words = head.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    Action action;
    action.verb = words.at(0);
    // The line `spin SErpm up` gives the verb spin and the target "SErpm up"; runs of spaces
    // shrink to one. The verb is not checked here: Runner::perform fails on an unknown one.
    action.target = words.mid(1).join(u' ');
    if (quoteAt >= 0) {
        const std::optional<QString> text = unquote(QStringView(trimmed).mid(quoteAt));
        if (!text) {
            return std::nullopt;
        }
        action.text = *text;
    }
    return action;
}

QString Script::toText() const {
    QString text = QStringLiteral("separator %1\n").arg(quote(separator));
    for (const Action& action : actions) {
        text += action.toLine() + u'\n';
    }
    return text;
}

std::optional<Script> Script::fromText(const QString& text) {
    Script script;
    for (const QString& line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            continue;
        }
        if (trimmed.startsWith(QStringLiteral("separator "))) {
            // 10 is the length of "separator " with its space.
            const std::optional<QString> separator =
                unquote(QStringView(trimmed).mid(10).trimmed());
            if (!separator) {
                return std::nullopt;
            }
            // A later separator line replaces an earlier one.
            script.separator = *separator;
            continue;
        }
        const std::optional<Action> action = Action::fromLine(trimmed);
        if (!action) {
            return std::nullopt;
        }
        script.actions.push_back(*action);
    }
    return script;
}

} // namespace session
