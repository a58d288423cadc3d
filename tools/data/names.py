"""The rules that turn a place name as a source writes it into the name the
program stores, and the keys the data pipeline compares names by.

A stored name is upper case, in code page 437, at most 35 characters, and
can be typed on an Italian keyboard: the menu upper-cases only the letters
a to z, so every other letter a stored name holds must be one the user
types in upper case. That leaves the plain letters, the German umlauts
(German keyboards type them in upper case) and ß.
"""

import unicodedata

NAME_CAPACITY = 35

# The letters that keep their mark; every other letter loses it.
KEPT_LETTERS = {"ä": "Ä", "Ä": "Ä", "ö": "Ö", "Ö": "Ö", "ü": "Ü", "Ü": "Ü", "ß": "ß"}
# Letters that have no decomposition into a base letter and a mark.
PLAIN_LETTERS = {"ø": "O", "Ø": "O", "ł": "L", "Ł": "L", "đ": "D", "Đ": "D",
                 "ı": "I", "œ": "OE", "Œ": "OE", "æ": "AE", "Æ": "AE"}
PUNCTUATION = {"\u2019": "'", "\u2018": "'", "`": "'", "\u00b4": "'",
               "\u2013": "-", "\u2014": "-"}
KEPT_ASCII = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 '-./()")
ITALIAN_ACCENTS = {"\u0300", "\u0301"}  # grave, acute


class NameRuleError(ValueError):
    pass


def base_and_marks(ch):
    decomposed = unicodedata.normalize("NFD", ch)
    return decomposed[0], set(decomposed[1:])


def program_name(text):
    """The name as the program stores it.

    A vowel with a grave or acute accent that ends a word is the Italian
    stress accent and becomes the plain vowel and an apostrophe, as Italian
    upper-case lists write it (Forlì -> FORLI', Cantù -> CANTU',
    Pré-Saint-Didier -> PRE'-SAINT-DIDIER). Ä Ö Ü and ß stay; every other
    letter loses its marks (Fénis -> FENIS, Jovençan -> JOVENCAN).
    """
    out = []
    chars = list(unicodedata.normalize("NFC", text.strip()))
    for i, ch in enumerate(chars):
        following = chars[i + 1] if i + 1 < len(chars) else ""
        base, marks = base_and_marks(ch)
        if ch in PUNCTUATION:
            out.append(PUNCTUATION[ch])
        elif marks and base.upper() in "AEIOU" and marks <= ITALIAN_ACCENTS and not following.isalpha():
            out.append(base.upper() + "'")
        elif ch in KEPT_LETTERS:
            out.append(KEPT_LETTERS[ch])
        elif ch in PLAIN_LETTERS:
            out.append(PLAIN_LETTERS[ch])
        elif "a" <= base <= "z" or "A" <= base <= "Z":
            out.append(base.upper())
        elif ch.isspace():
            out.append(" ")
        elif ch in KEPT_ASCII:
            out.append(ch)
        else:
            raise NameRuleError("no stored form for %r in %r" % (ch, text))
    return " ".join("".join(out).split())


def shorten(name):
    """Fits a name into 35 characters; returns it unchanged when it fits.

    First the periods of abbreviations go (ST. FELIX -> ST FELIX); then, for
    a name joined with hyphens, trailing hyphenated parts are dropped; as a
    last resort the name is cut at 35 characters.
    """
    if len(name) <= NAME_CAPACITY:
        return name
    short = " ".join(name.replace(".", " ").split()) if "." in name else name
    short = short.replace(" ,", ",")
    while len(short) > NAME_CAPACITY and "-" in short:
        short = short[:short.rindex("-")].rstrip(" -")
    if len(short) > NAME_CAPACITY:
        short = short[:NAME_CAPACITY].rstrip(" -")
    return short


def loose_key(name):
    """Letters and digits only: ACI TREZZA, ACITREZZA and ACI-TREZZA meet."""
    decomposed = unicodedata.normalize("NFD", name.upper())
    return "".join(ch for ch in decomposed if ch.isalnum())


def umlaut_key(name):
    """The loose key with the umlauts spelt out as German writes them
    without them: VÖRAN and VOERAN meet."""
    spelt = name.upper().replace("Ä", "AE").replace("Ö", "OE").replace("Ü", "UE")
    return loose_key(spelt)


def match_key(text):
    """The key by which a GeoNames place is matched to a comune's name."""
    decomposed = unicodedata.normalize("NFD", text.lower())
    return "".join(ch for ch in decomposed if ch.isalnum())


def with_qualifier(name, qualifier):
    """NAME (QUALIFIER), or None when it would pass 35 characters."""
    qualified = "%s (%s)" % (name, qualifier)
    return qualified if len(qualified) <= NAME_CAPACITY else None
