#!/usr/bin/python3
"""Destroys an X window from outside the program that made it, as a kill of that one window by the
desktop does. Usage: destroy_window.py WINDOW-ID (on the display in DISPLAY)."""
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
x.XDestroyWindow(display, int(sys.argv[1], 0))
x.XSync(display, 0)
x.XCloseDisplay(display)
