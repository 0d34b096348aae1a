"""What the Python tests of the real programs share: one package, imported by name.

    display   the private X display and a Session driving one program in it
    browser   headless Chromium driving the page
    facts     the programs of this build, the palettes, the date stamp, line ends, fixtures
    checks    the checks every layer makes alike (help text first, Esc gives status 0)
    site      the page folder served on 127.0.0.1 for the browser tests
    ports     ports for servers told their number, reserved outside the ephemeral range
    soak      the soak's verdict on a series of resident sizes: a leak or a lasting step

ctest puts tests/support on PYTHONPATH (and scripts/ do the same when they call these
modules), so no test edits the module search path itself.
"""
