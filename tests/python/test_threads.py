# SPDX-License-Identifier: GPL-3.0-or-later
# Long work on the worker pool: Ctrl+C stops it between chunks, and other Python
# threads run meanwhile.
import multiprocessing
import os
import signal
import sys
import threading
import time

import numpy as np
import pytest

import ionetta

POINTS = 10**8


@pytest.fixture
def only_released_lock_switches():
    """No thread is made to give up the interpreter's lock while another waits:
    a thread runs beside a call into the module only if the call releases it."""
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    yield
    sys.setswitchinterval(interval)


class InterruptOnceReleased:
    """Ctrl+C from a thread that sends it once armed, as soon as the caller next
    releases the interpreter's lock: inside the call that follows arming."""

    def __init__(self):
        self._armed = threading.Lock()
        self._armed.acquire()
        self._sender = threading.Thread(target=self._send)
        self._sender.start()

    def _send(self):
        with self._armed:
            os.kill(os.getpid(), signal.SIGINT)

    def arm(self):
        self._armed.release()

    def join(self):
        self._sender.join()


def test_ctrl_c_stops_an_array_between_chunks(only_released_lock_switches):
    strengths = np.linspace(0, 1, POINTS)
    started = time.process_time()
    ionetta.gamma(strengths)
    whole = time.process_time() - started

    sender = InterruptOnceReleased()
    started = time.process_time()
    with pytest.raises(KeyboardInterrupt):
        sender.arm()
        ionetta.gamma(strengths)
    interrupted = time.process_time() - started
    sender.join()
    # Work, not speed: the interrupted call did a small part of the whole call's.
    assert interrupted < whole / 2


def test_ctrl_c_stops_a_save_and_leaves_the_file(only_released_lock_switches, tmp_path):
    path = tmp_path / "table.txt"
    path.write_bytes(b"an earlier table\r\n")
    # 10^8 rows, some two gigabytes.
    sweep = ionetta.sweep(imax="100", interval="0.000001")
    sender = InterruptOnceReleased()
    with pytest.raises(KeyboardInterrupt):
        sender.arm()
        sweep.save(path)
    sender.join()
    assert path.read_bytes() == b"an earlier table\r\n"
    assert os.listdir(tmp_path) == ["table.txt"]


def test_other_threads_run_while_an_array_is_computed(only_released_lock_switches):
    strengths = np.linspace(0, 1, POINTS // 4)
    finished = threading.Event()
    results = []

    def compute():
        results.append(ionetta.gamma(strengths))
        finished.set()

    worker = threading.Thread(target=compute)
    worker.start()
    # This thread gets the lock back only when the worker's call releases it: with
    # the lock held throughout, the call would be over by now.
    assert not finished.is_set()
    beside = ionetta.round4(ionetta.gamma(0.1))
    worker.join()
    assert beside == 0.7696
    assert np.array_equal(results[0][:3], ionetta.gamma(strengths[:3]))


def compute_in_child(strengths):
    return ionetta.gamma(strengths)


def test_a_forked_child_computes_on_a_pool_of_its_own():
    strengths = np.linspace(0, 1, 1_000_000)
    here = ionetta.gamma(strengths)
    context = multiprocessing.get_context("fork")
    with context.Pool(1) as children:
        # A child that waited for the parent's threads would never answer.
        there = children.apply_async(compute_in_child, (strengths,)).get(timeout=120)
    assert np.array_equal(here, there)
