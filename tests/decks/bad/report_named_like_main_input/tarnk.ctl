msg.out
main.inp
met.dat
work1.tmp
work2.tmp
main.inp
links.out
series.csv
