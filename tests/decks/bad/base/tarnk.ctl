msg.out
main.inp
met.dat
work1.tmp
work2.tmp
report.out
links.out
series.csv
