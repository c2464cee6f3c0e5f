#!/usr/bin/python3
"""The repository's pre-commit hook in a throwaway site repository, offline: a commit with a
broken configuration is refused with the checker's message, a good one passes, and only the
configurations a commit touches are checked.

Usage: tst_precommit_hook.py BGW_PREVIEW SOURCE_TREE"""

import os
import subprocess
import sys
import tempfile

GOOD = '{"1": {"name": "A", "opt": 1, "icon": "a.png", "data": "d"}}\n'
WARNED = '{"1": {"name": "A", "opt": 9, "icon": "a.png", "data": "d"}}\n'
BROKEN = '{"1": {"name": "A",}}\n'
PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c6360000002000100e221bc330000000049454e44ae426082")


def main():
    preview, source = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        repo = os.path.join(tmp, "sites")
        env = dict(os.environ,
                   HOME=tmp, PRE_COMMIT_HOME=os.path.join(tmp, "cache"),
                   PATH=os.path.dirname(preview) + os.pathsep + os.environ.get("PATH", ""),
                   GIT_CONFIG_NOSYSTEM="1", GIT_AUTHOR_NAME="Author", GIT_AUTHOR_EMAIL="author@localhost",
                   GIT_COMMITTER_NAME="Author", GIT_COMMITTER_EMAIL="author@localhost")

        def run(*words, cwd=repo):
            return subprocess.run(words, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True, timeout=120)

        def write(path, content):
            path = os.path.join(repo, path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb" if isinstance(content, bytes) else "w") as f:
                f.write(content)

        def commit(message):
            run("git", "add", "-A")
            return run("git", "commit", "-q", "-m", message)

        os.makedirs(repo)
        run("git", "init", "-q")
        # The hook as a site repository would install it, from this source tree.
        hook = os.path.join(repo, ".git", "hooks", "pre-commit")
        with open(hook, "w") as f:
            f.write("#!/bin/sh\nexec pre-commit try-repo '%s' bgw-preview-check\n" % source.replace("'", "'\\''"))
        os.chmod(hook, 0o755)

        write("north/data/model/ButtonGroupWidget.json", GOOD)
        write("north/data/back_pixmap/a.png", PNG)
        result = commit("a good site")
        if result.returncode != 0:
            failures.append("a good configuration was refused:\n" + result.stdout)

        write("north/data/model/ButtonGroupWidget.json", BROKEN)
        result = commit("a broken site")
        expected = "north/data/model/ButtonGroupWidget.json:1:21: error: object is missing after a comma"
        if result.returncode == 0 or expected not in result.stdout:
            failures.append("a broken configuration was not refused with the checker's message (%s):\n%s"
                            % (expected, result.stdout))
        if run("git", "log", "--format=%s").stdout.split("\n")[0] != "a good site":
            failures.append("the broken configuration was committed")

        # Committed past the hook: a later commit that does not touch it is not held up by it,
        # and warnings refuse a commit too.
        run("git", "commit", "-q", "--no-verify", "-m", "broken, past the hook")
        write("south/data/model/ButtonGroupWidget.json", GOOD)
        write("south/data/back_pixmap/a.png", PNG)
        result = commit("another site")
        if result.returncode != 0:
            failures.append("a commit that does not touch the broken file was refused:\n" + result.stdout)
        write("south/data/model/ButtonGroupWidget.json", WARNED)
        result = commit("a warning")
        if result.returncode == 0 or "warning: \"1\".opt is 9" not in result.stdout:
            failures.append("a configuration with a warning was not refused:\n" + result.stdout)

    for failure in failures:
        print("FAIL: " + failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
