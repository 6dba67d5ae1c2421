#!/usr/bin/env python3
"""scripts/test-alone.sh over a planted build folder whose one ctest test is a
stand-in GoogleTest program: the script signals only processes of its own
that are still running (the system hands an ended process's pid to the next
process anyone starts, so a signal to it stops a stranger's program), and an
interrupted run stops the test it has under way."""

import os
import signal
import subprocess
import tempfile
import time
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'test-alone.sh')

# Answers --gtest_list_tests with two tests; a run notes its pid and, while
# $HOLD is set, waits until it is stopped.
PROGRAM = '''#!/bin/sh
# gtest_list_tests
if [ "$1" = --gtest_list_tests ]; then
  printf 'Planted.\\n  One\\n  Two\\n'
  exit 0
fi
echo $$ >> "$RUNS_LOG"
[ -n "$HOLD" ] && exec sleep 600
exit 0
'''

# Read by bash as it starts: every kill of the script (and of its subshells)
# is noted with whether its target was still running.
KILL_WRAPPER = '''kill() {
  local a state
  for a in "$@"; do
    case $a in -*) continue ;; esac
    state=ended
    if [ -r "/proc/$a/stat" ] && ! awk '{ exit $3 == "Z" ? 0 : 1 }' "/proc/$a/stat" 2> /dev/null; then
      state=running
    fi
    echo "$state $a" >> "$KILL_LOG"
  done
  builtin kill "$@"
}
'''


def running(pid):
    try:
        with open('/proc/%d/stat' % pid) as stat:
            return stat.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except OSError:
        return False


def wait_until(condition, seconds=60):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class TestAloneTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        self.addCleanup(self.root.cleanup)
        build = os.path.join(self.root.name, 'build')
        os.mkdir(build)
        program = os.path.join(build, 'planted_tests')
        with open(program, 'w') as stream:
            stream.write(PROGRAM)
        os.chmod(program, 0o755)
        with open(os.path.join(build, 'CTestTestfile.cmake'), 'w') as stream:
            stream.write('add_test(planted_tests "%s")\n' % program)
            stream.write('set_tests_properties(planted_tests PROPERTIES WORKING_DIRECTORY "%s")\n' % build)
        wrapper = os.path.join(self.root.name, 'kill_wrapper.sh')
        with open(wrapper, 'w') as stream:
            stream.write(KILL_WRAPPER)
        self.build = build
        self.runs_log = os.path.join(self.root.name, 'runs')
        self.kill_log = os.path.join(self.root.name, 'kills')
        self.env = dict(os.environ, BASH_ENV=wrapper, RUNS_LOG=self.runs_log, KILL_LOG=self.kill_log)
        # Up to four workers for three runs: one of them may find no run.
        self.cpus = ','.join(str(cpu) for cpu in sorted(os.sched_getaffinity(0))[-4:])

    def start(self, cpus, **extra):
        return subprocess.Popen(['bash', SCRIPT, self.build, cpus], env=dict(self.env, **extra),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def lines(self, path):
        if not os.path.exists(path):
            return []
        with open(path) as stream:
            return stream.read().split()

    def kills(self):
        words = self.lines(self.kill_log)
        return list(zip(words[0::2], map(int, words[1::2])))

    def test_a_finished_run_signals_no_process_that_has_ended(self):
        script = self.start(self.cpus)
        output, _ = script.communicate(timeout=300)
        self.assertEqual(script.returncode, 0, output)
        self.assertIn('every test passed alone and shuffled', output)
        # Two tests alone and the program shuffled.
        self.assertEqual(len(self.lines(self.runs_log)), 3)
        ended = [pid for state, pid in self.kills() if state == 'ended']
        self.assertEqual(ended, [], 'signalled pids of processes that had ended')

    def test_an_interrupted_run_stops_the_test_under_way(self):
        script = self.start(self.cpus.split(',')[-1], HOLD='1')
        self.assertTrue(wait_until(lambda: self.lines(self.runs_log)), 'no test began')
        test = int(self.lines(self.runs_log)[0])
        script.send_signal(signal.SIGTERM)
        script.communicate(timeout=60)
        self.assertTrue(wait_until(lambda: not running(test)), 'the test under way kept running')
        self.assertTrue(self.kills(), 'nothing was stopped')
        self.assertEqual([pid for state, pid in self.kills() if state == 'ended'], [])


if __name__ == '__main__':
    unittest.main()
