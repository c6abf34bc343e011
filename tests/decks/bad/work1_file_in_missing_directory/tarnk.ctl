msg.out
main.inp
met.dat
'nodir/work1.tmp'
work2.tmp
report.out
links.out
series.csv
