msg.out
main.inp
met.dat
work1.tmp
work2.tmp
.
links.out
series.csv
