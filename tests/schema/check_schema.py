"""The configuration's JSON Schema, checked by a real validator (Debian's python3-jsonschema).

The bundled sample must validate, and on files with members of the wrong type or unknown
members the validator must fail on exactly the members the checker warns about.

usage: check_schema.py PREVIEW SAMPLE SCRATCH_DIR
"""
import base64
import json
import os
import subprocess
import sys
import unittest

import jsonschema

# A 1x1 PNG, so that the icons the files name exist.
PIXEL = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")

PREVIEW, SAMPLE, SCRATCH = sys.argv[1:4]
del sys.argv[1:4]

# Files of the checker's table: every member warned about is one the schema refuses.
FILES = {
    "wrong types": '{"1": {"name": "A", "opt": 1, "icon": "a.png",\n'
                   ' "used": "2", "web": true, "webData": 5}}',
    "unknown members": '{"1": {"name": "A", "opt": 1, "icno": "a.png", "Data": "x", "colour": 1}}',
    "numbers that read as 0": '{"1": {"name": "A", "opt": 1.5, "icon": "a.png", '
                              '"web": 2147483648, "used": -2147483649}}',
    "entry not an object": '{"1": {"name": "A", "opt": 1, "icon": "a.png"},\n"2": "Alarm"}',
    "separator not a string": '{"1": {"name": "A", "opt": 1, "icon": "a.png"}, "separator": 7}',
}


def written(document, path):
    for name in path:
        if not isinstance(document, dict) or name not in document:
            return False
        document = document[name]
    return True


def run(*arguments):
    return subprocess.run([PREVIEW, *arguments], capture_output=True, text=True, check=False)


class SchemaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        printed = run("schema")
        assert printed.returncode == 0, printed.stderr
        cls.schema = json.loads(printed.stdout)
        jsonschema.Draft202012Validator.check_schema(cls.schema)
        cls.validator = jsonschema.Draft202012Validator(cls.schema)
        with open(os.path.join(SCRATCH, "a.png"), "wb") as icon:
            icon.write(PIXEL)

    def refused(self, document):
        """The members the validator refuses, as paths."""
        paths = set()
        for error in self.validator.iter_errors(document):
            path = tuple(str(part) for part in error.absolute_path)
            if error.validator == "additionalProperties" and error.validator_value is False:
                known = set(error.schema.get("properties", {}))
                paths.update(path + (name,) for name in error.instance if name not in known)
            else:
                paths.add(path)
        return paths

    def test_sample_validates(self):
        with open(SAMPLE, encoding="utf-8") as sample:
            self.assertEqual(self.refused(json.load(sample)), set())

    def test_schema_refuses_a_top_level_that_is_no_object(self):
        # The module shows its error button for these; an editor must not pass them.
        for document in ([{"1": {"name": "A"}}], "text", 3, None):
            with self.subTest(document=document):
                self.assertFalse(self.validator.is_valid(document))

    def test_schema_refuses_a_file_without_entries_as_the_checker_does(self):
        # (file, valid): the module shows its error button for a file with no entry.
        entry = '{"name": "A", "opt": 1, "icon": "a.png", "data": "d"}'
        for text, valid in (('{}', False), ('{"separator": "a.png"}', False), ('{"1": %s}' % entry, True),
                            ('{"separator": "a.png", "1": %s}' % entry, True)):
            with self.subTest(text):
                path = os.path.join(SCRATCH, "ButtonGroupWidget.json")
                with open(path, "w", encoding="utf-8") as file:
                    file.write(text)
                report = json.loads(run("check", path, "--images", SCRATCH, "--format", "json").stdout)
                self.assertEqual(self.validator.is_valid(json.loads(text)), valid)
                self.assertEqual(report["summary"]["errors"] == 0, valid, report)

    def test_schema_refuses_what_the_checker_warns_about(self):
        for name, text in FILES.items():
            with self.subTest(name):
                path = os.path.join(SCRATCH, "ButtonGroupWidget.json")
                with open(path, "w", encoding="utf-8") as file:
                    file.write(text)
                checked = run("check", path, "--images", SCRATCH, "--format", "json")
                report = json.loads(checked.stdout)
                document = json.loads(text)
                # A warning about a member that is not written ("has no icon") has no schema form.
                warned = {tuple(d["path"]) for d in report["diagnostics"]
                          if d["severity"] == "warning" and d["path"] and written(document, d["path"])}
                self.assertTrue(warned)
                self.assertEqual(self.refused(document), warned)

    def check_bar(self, text):
        path = os.path.join(SCRATCH, "ButtonGroupWidget.json")
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        return json.loads(run("check", path, "--images", SCRATCH, "--format", "json").stdout)

    def test_numbers_of_their_own_meaning_are_offered_with_it(self):
        # An editor offers opt's and used's values with what each does; what each says it does
        # is what the module does with it.
        entry = self.schema["$defs"]["entry"]["properties"]
        for member in ("opt", "used"):
            with self.subTest(member):
                offered = entry[member]["examples"]
                choices = [branch for branch in entry[member]["anyOf"] if "const" in branch]
                self.assertEqual([choice["const"] for choice in choices], offered)
                for branch in entry[member]["anyOf"]:
                    self.assertTrue(branch.get("title") and branch.get("description"), branch)
        for choice in (branch for branch in entry["opt"]["anyOf"] if "const" in branch):
            with self.subTest(opt=choice["const"]):
                report = self.check_bar('{"1": {"name": "A", "opt": %d, "icon": "a.png", "data": "d"}}' % choice["const"])
                signal = report["bar"]["buttons"][0]["signal"]
                self.assertTrue(signal)
                self.assertIn(signal, choice["description"])
        self.assertEqual(sorted(entry["opt"]["examples"]), [1, 2, 3])
        for choice in (branch for branch in entry["used"]["anyOf"] if "const" in branch):
            with self.subTest(used=choice["const"]):
                report = self.check_bar('{"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d", "used": %d}, '
                                        '"2": {"name": "B", "opt": 1, "icon": "a.png", "data": "d"}}' % choice["const"])
                shown = [button["key"] for button in report["bar"]["buttons"]]
                self.assertEqual("1" in shown, "no button" not in choice["description"], choice)
        self.assertIn(2, entry["used"]["examples"])

    def test_every_whole_number_the_module_takes_is_valid(self):
        # The values offered are no list of the only ones: the module reads every whole number.
        for member in ("opt", "used"):
            for value in (0, 4, -1, 1, 2, 3, 2147483647, -2147483648, 2.0):
                with self.subTest(member=member, value=value):
                    document = {"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d", member: value}}
                    self.assertEqual(self.refused(document), set())
            for value in (1.5, "2", 2147483648):
                with self.subTest(member=member, value=value):
                    document = {"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d", member: value}}
                    self.assertEqual(self.refused(document), {("1", member)})


if __name__ == "__main__":
    unittest.main(verbosity=2)
