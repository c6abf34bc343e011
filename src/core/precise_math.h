#pragma once

// The program's own sine, cosine, tangent, arc sine and arc cosine of a double,
// correctly rounded: evaluated in double-double arithmetic (about 100 bits)
// and rounded once to the nearest double. Every deck's records were first
// computed with the GNU C library's sin, cos, tan, asin and acos (release 2.36),
// which are correctly rounded but at the rarest arguments; these call no C
// library, so they give the same bits on any processor.
//
// The sine, cosine and tangent are correctly rounded for |x| up to 2, the
// angles between a link and the wind; beyond, x is first reduced by a whole
// number of quarter turns with pi/2 to 119 bits, which keeps them so unless
// x lies very near a multiple of pi/2.

// sin x, cos x and tan x, x in radians.
double preciseSin(double x);
double preciseCos(double x);
double preciseTan(double x);

// The arc sine of x in [-1, 1], in [-pi/2, pi/2], and its arc cosine, in
// [0, pi]; not a number outside.
double preciseAsin(double x);
double preciseAcos(double x);

// The sine, cosine and tangent of x rounded to single precision, exactly as
// static_cast<float>(preciseSin(x)) and the others give them, but quick for
// x in [0, pi/2] (a link's angle with the wind, every hour): a plain double
// evaluation, within 2^-48 of the value relative, decides the float unless
// it lies too near a point where floats round (about once in 2^16), and
// only then the precise one does. Elsewhere they are the precise ones. One
// plain evaluation serves all three.
struct AngleTrigonometry {
  float sin = 0, cos = 0, tan = 0;
};
AngleTrigonometry trigonometryToFloat(double x);

// tan x for x in (0, pi/2), within 2^-48 of it relative (not correctly
// rounded), for bounds whose exact bits no result depends on. Elsewhere the
// precise tangent.
double quickTan(double x);
