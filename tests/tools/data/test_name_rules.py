"""The rules of the data pipeline that turn a source's place name into the
stored one, and the keys that tell spellings of one place apart."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "data"))
import names  # noqa: E402


class ProgramName(unittest.TestCase):
    def test_table(self):
        cases = [
            ("Forlì", "FORLI'"), ("Cantù", "CANTU'"), ("Pré-Saint-Didier", "PRE'-SAINT-DIDIER"),
            ("Antey-Saint-André", "ANTEY-SAINT-ANDRE'"), ("Fénis", "FENIS"), ("Jovençan", "JOVENCAN"),
            ("Saint-Rhémy-en-Bosses", "SAINT-RHEMY-EN-BOSSES"), ("Sèn Jan", "SEN JAN"),
            ("Devin Nabrežina", "DEVIN NABREZINA"), ("Sovodnje ob Soči", "SOVODNJE OB SOCI"),
            ("Völs am Schlern", "VÖLS AM SCHLERN"), ("Villnöß", "VILLNÖß"), ("Lüsen", "LÜSEN"),
            ("Sant’Angelo", "SANT'ANGELO"), ("L`Aquila", "L'AQUILA"), ("Riva – Arco", "RIVA - ARCO"),
            ("  Reggio   di Calabria ", "REGGIO DI CALABRIA"), ("Zona P.E.E.P.", "ZONA P.E.E.P."),
        ]
        for source, stored in cases:
            self.assertEqual(names.program_name(source), stored, source)

    def test_a_character_without_a_stored_form_is_refused(self):
        for bad in ("Roma#1", "Città\u008a", "A€"):
            with self.assertRaises(names.NameRuleError, msg=bad):
                names.program_name(bad)

    def test_long_names_are_shortened_to_35(self):
        self.assertEqual(names.shorten("UNSERE LIEBE FRAU IM WALDE-ST. FELIX"), "UNSERE LIEBE FRAU IM WALDE-ST FELIX")
        self.assertEqual(names.shorten("QUADRONI-FONTOLFI-IMPICCIATURO-MALIGNI"), "QUADRONI-FONTOLFI-IMPICCIATURO")
        self.assertEqual(len(names.shorten("A" * 50)), 35)
        self.assertEqual(names.shorten("ROMA"), "ROMA")


class Keys(unittest.TestCase):
    def test_spellings_of_one_place_meet(self):
        self.assertEqual(names.loose_key("ACI TREZZA"), names.loose_key("ACITREZZA"))
        self.assertEqual(names.loose_key("SANT'ANNA"), names.loose_key("SANT ANNA"))
        self.assertNotEqual(names.loose_key("ACI TREZZA"), names.loose_key("ACI CASTELLO"))
        self.assertEqual(names.umlaut_key("VERANO - VÖRAN"), names.umlaut_key("VERANO - VOERAN"))

    def test_a_qualified_name_never_passes_35(self):
        self.assertEqual(names.with_qualifier("MASSA", "MARATEA"), "MASSA (MARATEA)")
        self.assertIsNone(names.with_qualifier("SAN GIOVANNI", "SAN GIOVANNI IN PERSICETO ABC"))


if __name__ == "__main__":
    unittest.main()
